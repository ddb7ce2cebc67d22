#pragma once
#include "config/store/StoreRecords.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// One folder or file of the store's tree; a node owns its children, kept in
// ascending order of the case-insensitive name comparison, names unique.
class TMultiNode {
public:
    TMultiNode(TAbDirectoryEntry entry, TMultiNode* parent) : dirEntry(std::move(entry)), parent(parent) {}

    TAbDirectoryEntry dirEntry;
    TMultiNode* parent = nullptr;

    const QString& name() const { return dirEntry.name; }
    bool isFolder() const { return !dirEntry.isFile(); }

    int childCount() const { return int(children_.size()); }
    TMultiNode* child(int index) const; // "Index out of bounds" outside the list
    TMultiNode* findChild(const QString& name) const;
    // Null (and nothing changes) when the name is already present.
    TMultiNode* addChild(std::unique_ptr<TMultiNode> node);
    void removeChild(const TMultiNode* node);
    // For building a tree from records in one pass: append in any order, then
    // put the children in order once; null, or a child whose name is taken twice.
    void appendUnordered(std::unique_ptr<TMultiNode> node);
    // A copy of this node and its subtree, held by `parent`.
    std::unique_ptr<TMultiNode> clone(TMultiNode* parent) const;
    // Puts the children appended unordered in order; `wereInOrder` (when
    // given) tells whether they were already.
    const TMultiNode* orderChildren(bool* wereInOrder = nullptr);

private:
    std::vector<std::unique_ptr<TMultiNode>> children_;
};

// The locale-aware, case-insensitive order of names within a folder.
int compareStoreNames(const QString& a, const QString& b);

class TMultiTree {
public:
    std::unique_ptr<TMultiNode> root;
    TMultiNode* currentFolder = nullptr;
    int nodeCount = 0;
    const QChar separator = QLatin1Char('\\');
    qint32 nextId = 0;

    // Resolves a folder path; false (and the current folder unchanged) when a component names no folder.
    bool ChangeDir(const QString& path);
    // Names from the root down to the current folder, for finding it again in a copy of the tree.
    QStringList currentPath() const;
    bool restorePath(const QStringList& names);

protected:
    static QStringList ParseDirStr(const QString& path);
};

class TAbRootDir : public TMultiTree {
public:
    // A non-empty label creates the root folder of that name.
    TAbRootDir(const QString& label, const QDateTime& created);

    // Insert a node with a fresh entry into the current folder; null when the name exists.
    TMultiNode* AddFile(const QString& name, const QDateTime& modified);
    TMultiNode* AddFolder(const QString& name, const QDateTime& modified);
    // Removes the node with its subtree; returns false when the current folder has no such name.
    bool DeleteFile(const QString& name);

    // Numbers every node in pre-order and hands each record, in that order,
    // to `put` (TraversePre): nodeCount records of 64 bytes.
    void WriteToStream(const std::function<void(const char* record)>& put);
    // Builds the tree from the directory chain's blocks, refusing records that
    // do not form one tree; `block` gives the 512 bytes of the chain's block i,
    // each asked for once, in order. `asWritten` (when given) tells whether
    // WriteToStream gives back those blocks' records byte for byte: the
    // records in pre-order, numbered from 1, children in order, no record
    // unused before the last, the rest of the last block zero, no block more.
    static std::unique_ptr<TAbRootDir> BuildRootDir(qsizetype blocks,
                                                    const std::function<const char*(qsizetype)>& block,
                                                    bool* asWritten = nullptr);

    // A copy of the whole tree, with the same folder current.
    std::unique_ptr<TAbRootDir> clone() const;

    // Every node, pre-order (the root first).
    std::vector<const TMultiNode*> allNodes() const;

private:
    TMultiNode* addNode(TAbDirectoryEntry entry);
};
