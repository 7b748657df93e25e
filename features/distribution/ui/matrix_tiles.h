#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// One figure of the overwatch grid: the value on one line over its label; it does not react to taps.
class MatrixKpiTile : public QWidget {
    Q_OBJECT
public:
    MatrixKpiTile(QString icon, QColor color, QWidget* parent = nullptr);
    void setTexts(const QString& value, const QString& label);
    QString value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    QString m_value;
    QString m_label;
};

// One healthcare sector of the analytics tab: icon, value and label; a tap opens its drilldown. A button, so that
// it is reached, named and pressed without the mouse too.
class SectorTile : public QAbstractButton {
    Q_OBJECT
public:
    SectorTile(QString sectorKey, QString icon, QColor color, std::function<void()> onTap, QWidget* parent = nullptr);
    void setTexts(const QString& value, const QString& label);
    const QString& sectorKey() const { return m_key; }
    QString value() const { return m_value; }
    QSize sizeHint() const override { return {160, 116}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_key;
    QString m_icon;
    QColor m_color;
    QString m_value;
    QString m_label;
};
