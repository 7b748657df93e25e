#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <memory>

// The crash-reporting facility behind reportError and reportFatal. The application gives it no destination:
// it accepts events and sends nothing, and every event id is the empty id. Tests install their own.
class CrashReporter {
  public:
    virtual ~CrashReporter() = default;

    // Records one event; returns its id.
    virtual QCoro::Task<QString> capture(std::exception_ptr error, QString stackTrace);
    // The user later events carry.
    virtual void tagUser(QString userId);
    QString taggedUser() const { return m_userTag; }

    // 32 zero digits: the id of an event that went nowhere.
    static QString emptyEventId();

    static std::shared_ptr<CrashReporter> installed();
    static void install(std::shared_ptr<CrashReporter> reporter);

  protected:
    QString m_userTag;
};
