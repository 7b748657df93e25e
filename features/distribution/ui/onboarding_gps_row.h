#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class ElidedLabel;
class ProgressRing;
class QToolButton;

// One position from the installed location service as "latitude,longitude" (each in its shortest decimal form,
// a whole number keeping ".0"), or none when the service is off, the permission is refused after one request, or
// the reading fails. It waits as long as the source takes.
QCoro::Task<std::optional<QString>> readGpsCoordinates();

// The forms' GPS row: a box reading "GPS: " and the coordinates in green once read, else its placeholder; beside
// it a 56 px button with a white progress ring while locating, else a my-location icon. The button stays
// pressable while locating: the first capture to end clears the ring, the last one to end sets the text.
class OnboardingGpsRow : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingGpsRow(QColor accent, QWidget* parent = nullptr);

    void setPlaceholder(const QString& text);
    // "" until a position was read.
    const QString& coordinates() const { return m_coordinates; }
    bool isLocating() const { return m_locating; }
    // A row that closed before its fix arrived stores nothing.
    QCoro::Task<void> acquire();

    QToolButton* button() const { return m_button; }
    ElidedLabel* textLabel() const { return m_text; }

signals:
    void locatingChanged(bool locating);

private:
    void refresh();

    QString m_placeholder;
    QString m_coordinates;
    bool m_locating = false;
    ElidedLabel* m_text;
    QToolButton* m_button;
    ProgressRing* m_ring;
};
