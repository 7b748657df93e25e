#pragma once

#include "features/partners/ui/partner_look.h"

#include <QStringList>
#include <QWidget>

class ElidedLabel;
class QLabel;

// The gradient card at the top of a partner dashboard: a row of pills (the first at the start, any other at
// the far end), the facility's name and a subtitle.
class PartnerHeaderCard : public QWidget {
    Q_OBJECT
  public:
    PartnerHeaderCard(const QStringList& pills, const QString& name, const QString& subtitle, const PartnerLook& look,
                      QWidget* parent = nullptr);

    QStringList pillTexts() const;
    QString nameText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PartnerLook m_look;
    QList<QLabel*> m_pills;
    ElidedLabel* m_name = nullptr;
};

QWidget* buildPartnerHeaderCard(const QStringList& pills, const QString& name, const QString& subtitle,
                                const PartnerLook& look);
