#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user: the first start listens on a local socket named
// after the application title; a later start finds it, asks it to come to the
// front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (it now listens); false when another
    // copy runs and was asked to come to the front.
    bool tryBecomePrimary();

    QString serverName() const { return name_; }

signals:
    // Another start asked this copy to come to the front.
    void activationRequested();

private:
    bool askRunningCopy();
    QString name_;
    QLocalServer* server_ = nullptr;
};

// Brings a window to the front, restoring it when it is minimised.
class QWidget;
void bringToFront(QWidget* window);
