/*
 * Fills the development backend with a fixed set of accounts, one for each role in its table. Each
 * row becomes a DevAccount whose username and e-mail come from the role, whose phone comes from
 * the row's position, and which belongs to a clinic or to a partner organisation. The accounts are
 * added in table order and share the password from the backend's settings.
 */
#include "tools/dev-backend/dev_backend.h"


namespace {

// One row of the table; its texts are literals that are read as UTF-8 when the account is built.
struct Seed {
    QString role;
    const char* firstName;
    const char* lastName;
    const char* city;
    // A facility role's organisation, or a doctor's clinic.
    const char* organization;
    // Decides whether organization fills the clinic fields or the partner fields. The specialty is
    // read only for a clinic and is null in the other rows.
    bool isClinic;
    const char* specialty;
};

}  // namespace

void seedAccounts(DevBackend& backend) {
    const Seed seeds[] = {
        // The representatives work for a pharmaceutical company and the administrators for the platform's
        // operator: every account names the workspace it signs in to.
        {QStringLiteral("MED_REP"), "Amal", "Saleh", "Sana'a", "Saba Pharmaceuticals", false, nullptr},
        {QStringLiteral("SALES_REP"), "Khaled", "Nasser", "Aden", "Saba Pharmaceuticals", false, nullptr},
        {QStringLiteral("DISTRIBUTOR"), "Fares", "Al-Hakimi", "Taiz", "Hakimi Distribution", false, nullptr},
        {QStringLiteral("SUPERVISOR_DISTRIBUTOR"), "Huda", "Mansour", "Sana'a", "Mansour Regional Network", false, nullptr},
        {QStringLiteral("SUPPLIER"), "Omar", "Basha", "Aden", "Basha Pharma Supplies", false, nullptr},
        {QStringLiteral("WHOLESALER"), "Yasmin", "Qasem", "Hodeidah", "Qasem Wholesale Warehouse", false, nullptr},
        {QStringLiteral("PHARMACY"), "Nabil", "Farhan", "Sana'a", "Al-Shifa Pharmacy", false, nullptr},
        {QStringLiteral("LABORATORY"), "Rana", "Ghaleb", "Ibb", "Al-Amal Medical Lab", false, nullptr},
        {QStringLiteral("LAB_TECH"), "Sami", "Ghaleb", "Ibb", "Al-Amal Medical Lab", false, nullptr},
        {QStringLiteral("RADIOLOGY"), "Lina", "Haidar", "Mukalla", "Haidar Radiology Center", false, nullptr},
        {QStringLiteral("RAD_TECH"), "Tareq", "Haidar", "Mukalla", "Haidar Radiology Center", false, nullptr},
        {QStringLiteral("HOSPITAL_ADMIN"), "Mona", "Al-Aghbari", "Sana'a", "Al-Thawra Hospital", false, nullptr},
        {QStringLiteral("SURGEON"), "Adel", "Sharaf", "Aden", "Sharaf Surgical Clinic", true, "general_surgery"},
        {QStringLiteral("DOCTOR"), "Salma", "Yahya", "Sana'a", "Yahya Family Clinic", true, "family_medicine"},
        {QStringLiteral("AGGREGATOR"), "Hani", "Obad", "Sana'a", "Tabibi Booking", false, nullptr},
        {QStringLiteral("SYSTEM_ADMIN"), "Rashad", "Al-Maqtari", "Sana'a", "Trellon Health Network", false, nullptr},
        {QStringLiteral("SUPERUSER"), "Ibrahim", "Al-Sharjabi", "Sana'a", "Trellon Health Network", false, nullptr},
    };
    // Counts from 1 and goes into phones and organisation ids, so a row inserted in the middle
    // shifts both for the rows after it.
    int index = 0;
    for (const Seed& seed : seeds) {
        ++index;
        DevAccount account;
        // The role in lower case is the name to sign in with: MED_REP becomes med_rep.
        account.username = seed.role.toLower();
        account.email = seed.role.toLower() + QStringLiteral("@trellon.dev");
        // Padding to two digits keeps the phone at nine: row 1 gives 770000001, row 17 gives
        // 770000017.
        account.phone = QStringLiteral("7700000") + QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
        account.role = seed.role;
        account.firstName = QString::fromUtf8(seed.firstName);
        account.lastName = QString::fromUtf8(seed.lastName);
        account.city = QString::fromUtf8(seed.city);
        // With an empty setting none of these accounts can sign in, as isPasswordValid refuses an
        // account without a password.
        account.password = backend.settings().accountPassword;
        if (seed.organization && seed.isClinic) {
            account.clinicId = QStringLiteral("clinic-%1").arg(index);
            account.clinicName = QString::fromUtf8(seed.organization);
            account.doctorSpecialty = QString::fromUtf8(seed.specialty);
            account.doctorFee = 5000.0;
            // Reads the optional city, which was set above for each row.
            account.doctorBio = QStringLiteral("Consultant with fifteen years of practice in %1.").arg(*account.city);
        } else if (seed.organization) {
            // The id follows the row, not the name: Al-Amal Medical Lab is org-8 for LABORATORY
            // and org-9 for LAB_TECH.
            account.partnerOrganizationId = QStringLiteral("org-%1").arg(index);
            account.partnerName = QString::fromUtf8(seed.organization);
        }
        backend.addAccount(std::move(account));
    }
}
