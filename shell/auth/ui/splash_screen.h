#pragma once

#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

class QVariantAnimation;
class SplashView;

// The page of "/splash": the start picture with a short readiness sequence (network, session, data). It leaves
// for "/login" or the home of the signed-in role as soon as the session restore has decided, whatever the
// sequence is showing; the sequence, the 250 ms polling and the error card matter only while the restore runs.
// Creating the first splash creates the session controller, which starts the restore.
class SplashScreen : public Page {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

    QCoro::Task<void> runStartupSequence();
    // Leaves once the session is known; does nothing after the first time.
    void navigateWhenReady();
    // The role is given upper-cased.
    void goToRoleHome(const QString& role);
    // Clears the error, sets the progress back to 0.15 and runs the sequence again.
    void retry();

    SplashView* view() const { return m_view; }
    bool hasNavigated() const { return m_navigated; }
    QString statusText() const { return m_statusText; }
    double progress() const { return m_progress; }
    bool hasError() const { return m_hasError; }
    QString errorText() const { return m_errorText; }

signals:
    // The sequence reached its end (or its error).
    void sequenceFinished();

protected:
    void retranslate() override;

private:
    void setStep(double progress, const QString& text);
    void setFailure(const QString& text);

    SplashView* m_view;
    QVariantAnimation* m_entrance;
    QVariantAnimation* m_glow;
    QString m_statusText;
    double m_progress = 0.15;
    bool m_navigated = false;
    bool m_hasError = false;
    QString m_errorText;
};
