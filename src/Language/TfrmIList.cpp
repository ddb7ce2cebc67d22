#include "Language/TfrmIList.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTabWidget>

TfrmIList::TfrmIList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIList"));
    setWindowTitle(QStringLiteral("Internal Strings"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    Page = new QTabWidget(this);
    Page->setObjectName(QStringLiteral("Page"));
    auto addTab = [this](const char* tabName, const char* listName) {
        auto* list = new QListWidget;
        list->setObjectName(QString::fromLatin1(listName));
        Page->addTab(list, QString::fromLatin1(tabName));
        return list;
    };
    ChkList = addTab("CheckList", "ChkList");
    FileList = addTab("FileList", "FileList");
    XFileLst = addTab("XFileList", "XFileLst");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List);
    layout->addWidget(Page);
}
