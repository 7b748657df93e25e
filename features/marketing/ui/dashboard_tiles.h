#pragma once

#include <QWidget>

class ElidedLabel;
class QLabel;

// The face of one sector tile: an icon in a tinted circle over the sector's name.
class SectorTileView : public QWidget {
    Q_OBJECT
public:
    explicit SectorTileView(const QString& iconName, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    QString label() const;

private:
    QLabel* m_icon = nullptr;
    ElidedLabel* m_label = nullptr;
};

// The face of one figure tile: an icon, the value in large type and the label under it (at most two lines).
class FigureTileView : public QWidget {
    Q_OBJECT
public:
    explicit FigureTileView(const QString& iconName, QWidget* parent = nullptr);
    void setIconName(const QString& iconName);
    void setContent(const QString& value, const QString& label);
    QString value() const;
    QString label() const;

private:
    QString m_iconName;
    QString m_rawValue;
    QLabel* m_icon = nullptr;
    ElidedLabel* m_value = nullptr;
    ElidedLabel* m_label = nullptr;
};
