#pragma once

#include "core/models/outcome.h"

#include <QCoro/QCoroTask>

#include <memory>

// Answers done at once with reload running on behind it, kept (its holder) alive until it ends: whoever shows
// done hears the reload's failure when it ends; a reload a newer one replaced has nothing to say.
//   co_return followedBy(Outcome::success(kSaved), loadAll(), shared_from_this());
Outcome followedBy(Outcome done, QCoro::Task<Outcome> reload, std::shared_ptr<const void> keep);
// The same for a reload that tells its own failure through its holder's state: it adds nothing to the outcome.
Outcome followedBy(Outcome done, QCoro::Task<void> reload, std::shared_ptr<const void> keep);
