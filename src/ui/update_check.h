// The update check of the desktop program: it only informs, nothing is downloaded or run.
#pragma once

class QWidget;

// Logs "Sys:Check updates Start", fetches the version text over HTTPS (certificates checked) from
// the address set at build time (QM_UPDATE_URL) and logs "Sys:Check updates End" when it is done.
// Without an address, or when the text cannot be fetched, it logs "Err:Check update FAILED, no
// connection" and asks nothing. A newer version than ours shows messages 118-121 with a link to
// QM_UPDATE_PAGE (else to the address).
void CheckForUpdate(QWidget* parent);
