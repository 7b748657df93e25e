#include "features/partners/state/partner_dashboard_notifier.h"
