#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// Opens a link in the system's handler for its scheme (browser, telephone, mail), outside the app. Only http,
// https, tel and mailto links leave the app; any other answers false without launching. True when the link was
// handed to an application. A failure of the platform launcher is not caught: it reaches the caller.
//   co_await launchExternalUrl(QUrl(QStringLiteral("tel:") + phone));
QCoro::Task<bool> launchExternalUrl(QUrl url);

// A phone number as it is dialled: its digits in ASCII, whatever script they were written in (Arabic-Indic,
// Eastern Arabic-Indic and the other decimal digits), and its "+" signs; every other character dropped.
//   dialableNumber("+٩٦٧ ٧٧١") == "+967771"
QString dialableNumber(const QString& phone);

// The click-to-chat link of a phone (its dialable number) with an optional prefilled text.
QUrl whatsAppLink(const QString& phone, const std::optional<QString>& text = std::nullopt);

// Opens a WhatsApp chat with the phone, prefilled with text when given. Never throws: a failure is logged and
// answers false.
//   co_await openWhatsApp(lead.phone, tr2("Hello", "مرحباً"));
QCoro::Task<bool> openWhatsApp(QString phone, std::optional<QString> text = std::nullopt);

// The dialling code the app's phone fields show before the number ("+967 ").
QString shownPhoneCode();

// A phone in full international form, as digits only: a number typed after the shown code gets that code, its
// trunk zeros dropped; a number that already starts with "+" or "00" keeps its own. Empty when it has no digits,
// and for a text that is no phone number at all (a user name holds a letter or a sign a number never has), whose
// digits are nobody's number.
//   internationalPhone("+967", "0771 112 233") == "967771112233"
//   internationalPhone("+967", "dr.sara7") == ""
QString internationalPhone(const QString& countryCode, const QString& phone);

class QWidget;
// Sends issued credentials to the account's own WhatsApp chat, on the full international number when the login
// is a phone number (never a bare local one, which would reach a stranger abroad); for a login that is a user
// name the chat opens without a recipient and the user picks one. Nothing goes to the clipboard unasked; when
// no chat opens, anchor shows a message saying so (and that the message is on the clipboard when the user had
// copied it). Answers whether the chat opened.
QCoro::Task<bool> shareCredentialsOnWhatsApp(QWidget* anchor, QString countryCode, QString login, QString message);

// How long a copied secret stays on the clipboard.
constexpr std::chrono::milliseconds kSecretClipboardTime{60000};

// Puts a text holding a one-time password on the clipboard, for a "Copy" the user pressed, and takes it off again
// after kSecretClipboardTime (on the installed Clock) unless the clipboard holds something else by then.
void copySecretToClipboard(const QString& text);
