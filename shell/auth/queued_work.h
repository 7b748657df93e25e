#pragma once

// An account signed in (by the login, a registration or a restored session) while actions wait in the offline
// queue: they go out by themselves, as soon as the server answers. The sync service is made then, which starts
// its connectivity watch (it sends at once when online and tries again while actions wait); one made earlier in
// the run is asked to send now. The flush sends only the signed-in account's actions. Nothing happens while the
// queue is empty or not open.
void sendQueuedWorkOfSignedInAccount();
