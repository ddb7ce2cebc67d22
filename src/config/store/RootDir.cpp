/*
 * Holds the store's directory as a tree. Each node owns its children and keeps them in
 * case-insensitive collated name order, so a name is found by bisection. TMultiTree follows
 * backslash paths, and it saves and restores the current folder by its names. TAbRootDir adds and
 * deletes entries under the current folder, and it numbers and writes the records in pre-order.
 * BuildRootDir rebuilds the tree from records, raises a damage error for bad structure, and
 * reports whether writing the tree again would give the same bytes. nodeCount changes with every
 * add, every delete and every record read.
 */
#include "config/store/RootDir.h"

#include "config/store/CompoundFileError.h"
#include "platform/MessageTexts.h"

#include <QCollator>
#include <QHash>
#include <algorithm>

int compareStoreNames(const QString& a, const QString& b)
{
    // The collator is built once, on first use. It ignores case, so "Default" and "default" count
    // as one name.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

TMultiNode* TMultiNode::child(int index) const
{
    if (index < 0 || index >= childCount())
        throw ECompoundFileError(store::Failure::BadRequest, QStringLiteral("Index out of bounds"));
    return children_[size_t(index)].get();
}

TMultiNode* TMultiNode::findChild(const QString& name) const
{
    // Children are kept sorted by compareStoreNames, so a binary search finds a name.
    auto it = std::lower_bound(children_.begin(), children_.end(), name,
        [](const std::unique_ptr<TMultiNode>& n, const QString& key) { return compareStoreNames(n->name(), key) < 0; });
    if (it != children_.end() && compareStoreNames((*it)->name(), name) == 0)
        return it->get();
    return nullptr;
}

TMultiNode* TMultiNode::addChild(std::unique_ptr<TMultiNode> node)
{
    auto it = std::lower_bound(children_.begin(), children_.end(), node->name(),
        [](const std::unique_ptr<TMultiNode>& n, const QString& key) { return compareStoreNames(n->name(), key) < 0; });
    // If the name is already present, ignoring case, nothing is added and null is returned; the
    // node passed in is destroyed when its unique_ptr goes out of scope.
    if (it != children_.end() && compareStoreNames((*it)->name(), node->name()) == 0)
        return nullptr;
    node->parent = this;
    return children_.insert(it, std::move(node))->get();
}

void TMultiNode::removeChild(const TMultiNode* node)
{
    // Erasing the owning pointer destroys the node together with its whole subtree.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                        [node](const std::unique_ptr<TMultiNode>& n) { return n.get() == node; }),
        children_.end());
}

// This skips ordering and the duplicate check: BuildRootDir appends children in record order and
// orders each folder afterwards.
void TMultiNode::appendUnordered(std::unique_ptr<TMultiNode> node)
{
    node->parent = this;
    children_.push_back(std::move(node));
}

std::unique_ptr<TMultiNode> TMultiNode::clone(TMultiNode* parent) const
{
    // Makes a deep copy: each child is copied recursively, with its parent set to the new copy.
    auto copy = std::make_unique<TMultiNode>(dirEntry, parent);
    copy->children_.reserve(children_.size());
    for (const auto& child : children_)
        copy->children_.push_back(child->clone(copy.get()));
    return copy;
}

const TMultiNode* TMultiNode::orderChildren(bool* wereInOrder)
{
    // Records this system writes are in strictly ascending order already: one
    // comparison per child, and then no two names can be the same.
    bool ordered = true;
    for (size_t i = 1; i < children_.size() && ordered; ++i)
        ordered = compareStoreNames(children_[i - 1]->name(), children_[i]->name()) < 0;
    if (wereInOrder)
        *wereInOrder = ordered;
    if (ordered)
        return nullptr;
    // The sort is stable, so of two equal names the one read first stays first, and the later one
    // is the one reported.
    std::stable_sort(children_.begin(), children_.end(),
        [](const std::unique_ptr<TMultiNode>& a, const std::unique_ptr<TMultiNode>& b) {
            return compareStoreNames(a->name(), b->name()) < 0;
        });
    // After sorting, equal names sit side by side; the second node of the first such pair is
    // returned.
    for (size_t i = 1; i < children_.size(); ++i)
        if (compareStoreNames(children_[i - 1]->name(), children_[i]->name()) == 0)
            return children_[i].get();
    return nullptr;
}

QStringList TMultiTree::ParseDirStr(const QString& path)
{
    QStringList parts;
    // A path with a leading backslash starts at the root: `\a\b` gives `\`, `a`, `b`. A path
    // without one, such as `a\b`, gives `a`, `b`, taken from the current folder.
    if (path.startsWith(QLatin1Char('\\')))
        parts << QStringLiteral("\\");
    for (const QString& p : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << p;
    return parts;
}

bool TMultiTree::ChangeDir(const QString& path)
{
    if (!root)
        return false;
    TMultiNode* folder = currentFolder ? currentFolder : root.get();
    for (const QString& part : ParseDirStr(path)) {
        // A part equal to the root's name (case-sensitive) also goes to the root, so the label
        // works like a leading backslash.
        if (part == QLatin1String("\\") || part == root->name())
            folder = root.get();
        else if (part == QLatin1String("."))
            continue;
        else if (part == QLatin1String(".."))
            folder = folder->parent ? folder->parent : folder;
        else {
            // Only folders can become current: a file holding children could not be stored.
            TMultiNode* next = folder->findChild(part);
            if (!next || !next->isFolder())
                return false;
            folder = next;
        }
    }
    // The current folder changes only when the whole path resolves; a failing part leaves it as it
    // was.
    currentFolder = folder;
    return true;
}

QStringList TMultiTree::currentPath() const
{
    QStringList names;
    // Collects the names below the root, the root itself excluded. An empty list means the root,
    // or no current folder at all.
    for (const TMultiNode* n = currentFolder; n && n->parent; n = n->parent)
        names.prepend(n->name());
    return names;
}

bool TMultiTree::restorePath(const QStringList& names)
{
    // A tree without a root can restore only the empty path.
    if (!root)
        return names.isEmpty();
    TMultiNode* folder = root.get();
    for (const QString& name : names) {
        // Names are looked up from the root, whatever the current folder is.
        folder = folder->findChild(name);
        if (!folder)
            return false;
    }
    currentFolder = folder;
    return true;
}

TAbRootDir::TAbRootDir(const QString& label, const QDateTime& created)
{
    // An empty label gives a tree without a root; clone and BuildRootDir then set the root
    // themselves.
    if (label.isEmpty())
        return;
    TAbDirectoryEntry e;
    e.name = label;
    e.entryId = 1;
    e.parentId = -1;
    e.entryType = false;
    e.attributes = store::kAttrFolder;
    // -2 equals TAbFATTable::Free. Being below 1, it walks as an empty chain.
    e.startBlock = -2;
    e.modified = store::toDayCount(created);
    root = std::make_unique<TMultiNode>(e, nullptr);
    currentFolder = root.get();
    nodeCount = 1;
}

namespace {
// Far beyond any store the system writes; it bounds the recursion of walks and destruction.
constexpr int kMaxDepth = 64;

// Counts the steps up to the root, which has depth 0.
int depthOf(const TMultiNode* node)
{
    int depth = 0;
    for (; node->parent; node = node->parent)
        ++depth;
    return depth;
}
} // namespace

TMultiNode* TAbRootDir::addNode(TAbDirectoryEntry entry)
{
    if (!currentFolder)
        return nullptr;
    // For example, with the current folder at depth 64, a new node would sit at depth 65, so it is
    // refused.
    if (depthOf(currentFolder) + 1 > kMaxDepth)
        throw ECompoundFileError(store::Failure::TooLarge, platform::messageText(platform::own_text::StoreFoldersTooDeep));
    // parentId comes from the current folder's id; WriteToStream sets all ids again at the next
    // write.
    entry.parentId = currentFolder->dirEntry.entryId;
    TMultiNode* node = currentFolder->addChild(std::make_unique<TMultiNode>(std::move(entry), currentFolder));
    // A duplicate name returns null and leaves nodeCount unchanged.
    if (node)
        ++nodeCount;
    return node;
}

TMultiNode* TAbRootDir::AddFile(const QString& name, const QDateTime& modified)
{
    TAbDirectoryEntry e;
    e.name = name;
    e.entryType = true;
    e.attributes = store::kAttrArchive;
    e.startBlock = -2;
    e.modified = store::toDayCount(modified);
    return addNode(std::move(e));
}

TMultiNode* TAbRootDir::AddFolder(const QString& name, const QDateTime& modified)
{
    TAbDirectoryEntry e;
    e.name = name;
    e.entryType = false;
    e.attributes = store::kAttrFolder;
    e.startBlock = -2;
    e.modified = store::toDayCount(modified);
    return addNode(std::move(e));
}

bool TAbRootDir::DeleteFile(const QString& name)
{
    if (!currentFolder)
        return false;
    TMultiNode* node = currentFolder->findChild(name);
    if (!node)
        return false;
    // Counts off the removed node and its whole subtree, using a stack rather than recursion.
    std::vector<const TMultiNode*> stack{node};
    while (!stack.empty()) {
        const TMultiNode* n = stack.back();
        stack.pop_back();
        --nodeCount;
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    currentFolder->removeChild(node);
    return true;
}

void TAbRootDir::WriteToStream(const std::function<void(const char* record)>& put)
{
    if (!root)
        return;
    // Ids are renumbered from 1 in write order on every write. A parent therefore gets its id
    // before its children, whose parentId is taken from it.
    nextId = 0;
    char record[store::kRecordSize];
    // Pre-order with an explicit stack: the root, then each child followed by its subtree.
    std::vector<TMultiNode*> stack{root.get()};
    while (!stack.empty()) {
        TMultiNode* n = stack.back();
        stack.pop_back();
        n->dirEntry.entryId = ++nextId;
        n->dirEntry.parentId = n->parent ? n->parent->dirEntry.entryId : -1;
        n->dirEntry.WriteToStream(record);
        put(record);
        // Children are pushed in reverse, so they come off the stack in name order.
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
}

std::unique_ptr<TAbRootDir> TAbRootDir::clone() const
{
    auto copy = std::make_unique<TAbRootDir>(QString(), QDateTime());
    if (!root)
        return copy;
    copy->root = root->clone(nullptr);
    copy->currentFolder = copy->root.get();
    copy->nodeCount = nodeCount;
    copy->nextId = nextId;
    // The copy's current folder is found again by its names, since the copy's nodes are new
    // objects.
    copy->restorePath(currentPath());
    return copy;
}

std::vector<const TMultiNode*> TAbRootDir::allNodes() const
{
    std::vector<const TMultiNode*> nodes;
    if (!root)
        return nodes;
    std::vector<const TMultiNode*> stack{root.get()};
    while (!stack.empty()) {
        const TMultiNode* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
    return nodes;
}

std::unique_ptr<TAbRootDir> TAbRootDir::BuildRootDir(qsizetype blocks,
                                                     const std::function<const char*(qsizetype)>& block,
                                                     bool* asWritten)
{
    auto dir = std::make_unique<TAbRootDir>(QString(), QDateTime());
    // Folders are found by id here, so a record whose parent is no longer on `path` can still be
    // placed.
    QHash<qint32, TMultiNode*> folders; // entryId -> folder built so far
    // The record numbers taken: 1 up to `numbered` by the records that came in
    // that order from the first (as this system writes them), and those in `ids`.
    qint32 numbered = 0;
    QHash<qint32, bool> ids;
    // Whether the records come as WriteToStream writes them. `path`: the
    // folders from the root down to the last record read, among which a
    // record's parent is when they do.
    bool written = true;
    bool unusedSeen = false;
    std::vector<TMultiNode*> path;
    const char* bytes = nullptr;
    // Records are read block by block: `block` is called once for every kRecordsPerBlock records.
    for (qsizetype record = 0; record < blocks * store::kRecordsPerBlock; ++record) {
        if (record % store::kRecordsPerBlock == 0)
            bytes = block(record / store::kRecordsPerBlock);
        const char* p = bytes + record % store::kRecordsPerBlock * store::kRecordSize;
        if (p[0] == 0) {
            // Unused: only the zeros after the last record are written.
            unusedSeen = true;
            // An unused record that has any nonzero byte would not be written back the same.
            written = written && std::all_of(p, p + store::kRecordSize, [](char c) { return c == 0; });
            continue;
        }
        TAbDirectoryEntry e = TAbDirectoryEntry::ReadFromRecord(p);
        // Records as written have ids 1, 2, 3 and so on in record order, with no unused record
        // before a used one, and each record would write back unchanged.
        written = written && !unusedSeen && e.entryId == dir->nodeCount + 1 && TAbDirectoryEntry::WritesBackAsRead(p);
        // For example, ids 1, 2, 5, 3: 1 and 2 are counted by `numbered`, while 5 and 3 go into
        // `ids`. A later 2 or 5 is then reported as a number used twice.
        if (ids.isEmpty() && e.entryId == numbered + 1) {
            ++numbered;
        } else {
            if ((e.entryId >= 1 && e.entryId <= numbered) || ids.contains(e.entryId))
                store::raiseDamaged(platform::messageText(platform::own_text::StoreRecordNumberTwice, {QString::number(e.entryId)}));
            ids.insert(e.entryId, true);
        }
        if (e.isFile() && (e.size < 0 || e.compressedSize < 0))
            store::raiseDamaged(platform::messageText(platform::own_text::StoreNegativeSize, {e.name}));

        TMultiNode* node = nullptr;
        if (!dir->root) {
            // The first used record must be a folder whose parentId is -1.
            if (e.parentId != -1 || e.isFile())
                store::raiseDamaged(platform::messageText(platform::own_text::StoreRootNotFirst));
            dir->root = std::make_unique<TMultiNode>(e, nullptr);
            dir->currentFolder = dir->root.get();
            node = dir->root.get();
        } else {
            // In pre-order, a record's parent is one of the open folders on `path`; the folders
            // popped above it are closed.
            while (!path.empty() && path.back()->dirEntry.entryId != e.parentId)
                path.pop_back();
            written = written && !path.empty();
            // When `path` empties, the record is not in written order, but an earlier folder with
            // its parentId still holds it.
            TMultiNode* parent = !path.empty() ? path.back() : folders.value(e.parentId, nullptr);
            if (!parent)
                store::raiseDamaged(platform::messageText(platform::own_text::StoreNoParent, {e.name}));
            if (depthOf(parent) + 1 > kMaxDepth)
                store::raiseDamaged(platform::messageText(platform::own_text::StoreNestsTooDeeply));
            dir->currentFolder = parent;
            auto child = std::make_unique<TMultiNode>(std::move(e), parent);
            node = child.get();
            parent->appendUnordered(std::move(child));
        }
        ++dir->nodeCount;
        if (node->isFolder()) {
            folders.insert(node->dirEntry.entryId, node);
            path.push_back(node);
        }
    }
    if (!dir->root)
        store::raiseDamaged(platform::messageText(platform::own_text::StoreNoRoot));
    // Each folder's children are sorted now that all records are read. A name found twice in one
    // folder is damage, and any reordering means the records were not as written.
    for (TMultiNode* folder : std::as_const(folders)) {
        bool inOrder = true;
        if (const TMultiNode* twice = folder->orderChildren(&inOrder))
            store::raiseDamaged(platform::messageText(platform::own_text::StoreNameTwice, {twice->name()}));
        written = written && inOrder;
    }
    if (asWritten)
        *asWritten = written && blocks == (dir->nodeCount + store::kRecordsPerBlock - 1) / store::kRecordsPerBlock;
    return dir;
}
