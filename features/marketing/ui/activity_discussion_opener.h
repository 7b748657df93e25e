#pragma once

#include <QString>

#include <functional>

class QWidget;

// The discussion sheet of one field activity lives in the supervision library, which links the marketing one and
// not the other way round. It registers its opener once; until then opening only logs.
//
//   setActivityDiscussionOpener([](QWidget* anchor, qint64 id, const QString& title, const QString& rep) {
//       showActivityDiscussionSheet(anchor, id, title, rep);
//   });
using ActivityDiscussionOpener =
    std::function<void(QWidget* anchor, qint64 activityId, const QString& title, const QString& repName)>;

void setActivityDiscussionOpener(ActivityDiscussionOpener opener);

// Opens the discussion of the activity over anchor's window, with the lead's label and the rep's name above it;
// false when no opener is registered.
bool openActivityDiscussionSheet(QWidget* anchor, qint64 activityId, const QString& title, const QString& repName);
