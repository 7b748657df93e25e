#pragma once

#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <nlohmann/json.hpp>

class CaptionStrip;
class FormField;
class ProgressRing;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class RegisterBrandPanel;

// The page of "/register": a new user picks a role, gives a name, a mobile number with its country prefix and
// a password (and, for facility and supply-chain roles, the organisation and for a doctor's clinic a
// specialty), and is signed in at once on the home of the role the session holds.
class RegisterScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 950;

    // A phone prefix as the country picker gives it: "name", "code", "flag".
    struct Country {
        QString name;
        QString code;
        QString flag;
    };

    explicit RegisterScreen(QWidget* parent = nullptr);
    ~RegisterScreen() override;

    QCoro::Task<void> pickCountry();
    QCoro::Task<void> submitRegistration();
    void goToRoleHome(const QString& role);

    // The request the form would send now, keys in the server's order.
    nlohmann::ordered_json registrationRequest() const;

    QString role() const { return m_role; }
    void setRole(const QString& role);
    const Country& country() const { return m_country; }
    void setCountry(Country country);
    QString specialty() const { return m_specialty; }
    bool isWideLayout() const;

    QPushButton* roleChip(const QString& role) const;
    QLineEdit* organizationField() const { return m_organization; }
    QComboBox* specialtyBox() const { return m_specialtyBox; }
    QLineEdit* firstNameField() const { return m_firstName; }
    QLineEdit* lastNameField() const { return m_lastName; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmField() const { return m_confirm; }
    QPushButton* prefixButton() const { return m_prefix; }
    QString prefixText() const;
    QPushButton* registerButton() const { return m_submit; }
    QPushButton* backButton() const { return m_back; }
    FormField* formField(QLineEdit* editor) const;
    QWidget* workspaceSection() const { return m_workspace; }

signals:
    void submitFinished();

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildRoleGroups(QWidget* parent);
    QPushButton* buildRoleChip(const QString& role, QWidget* parent);
    void restyleChips();
    void refreshRoleSections();
    void refreshSpecialties();
    void refreshPrefix();
    void refreshSubmit();
    bool validate();
    void setObscured(bool obscured);

    CaptionStrip* m_caption;
    RegisterBrandPanel* m_brand;
    QScrollArea* m_scroll;
    QPushButton* m_back;
    QLabel* m_heading;
    std::vector<QLabel*> m_groupHeadings;
    std::map<QString, QPushButton*> m_chips;
    QWidget* m_workspace;
    QLabel* m_workspaceHeading;
    FormField* m_organizationField;
    QLineEdit* m_organization;
    FormField* m_specialtyField;
    QComboBox* m_specialtyBox;
    QLabel* m_personalHeading;
    FormField* m_firstNameField;
    QLineEdit* m_firstName;
    FormField* m_lastNameField;
    QLineEdit* m_lastName;
    QPushButton* m_prefix;
    QLabel* m_prefixFlag;
    QLabel* m_prefixCode;
    FormField* m_phoneField;
    QLineEdit* m_phone;
    FormField* m_passwordField;
    QLineEdit* m_password;
    QAction* m_reveal;
    FormField* m_confirmField;
    QLineEdit* m_confirm;
    QPushButton* m_submit;
    ProgressRing* m_submitSpinner;

    QString m_role = QStringLiteral("MED_REP");
    bool m_obscurePassword = true;
    Country m_country;
    QString m_specialty = QStringLiteral("general_surgery");
};
