// The update check over Qt Network.
#include "ui/update_check.h"

#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <vector>

#include "model/state/log.h"

#ifndef QM_UPDATE_URL
#define QM_UPDATE_URL ""
#endif
#ifndef QM_UPDATE_PAGE
#define QM_UPDATE_PAGE ""
#endif

namespace {

constexpr const char* InstalledVersion = "2.5 beta 10";
// A version text is one short line; anything longer is not one.
constexpr qint64 MaxVersionBytes = 256;
constexpr int TimeoutMs = 10000;

// "2.5 beta 10" as its numbers (2, 5, 10), compared in order.
std::vector<int> VersionNumbers(const QString& text) {
  std::vector<int> numbers;
  const QRegularExpression digits("\\d+");
  for (auto it = digits.globalMatch(text); it.hasNext();) numbers.push_back(it.next().captured().toInt());
  return numbers;
}

void Failed() {
  Log("Err:Check update FAILED, no connection");
  Log("Sys:Check updates End");
}

void Inform(QWidget* parent, const QString& version) {
  const QString page = QString(QM_UPDATE_PAGE).isEmpty() ? QString(QM_UPDATE_URL) : QString(QM_UPDATE_PAGE);
  QMessageBox box(QMessageBox::Information, "Aktualizace dostupná", "", QMessageBox::Ok, parent);
  box.setTextFormat(Qt::RichText);
  box.setText("Na webu je dostupná novější verze.<br>Instalovaná verze: " + QString(InstalledVersion).toHtmlEscaped() +
              "<br>Verze aktualizace: " + version.toHtmlEscaped() + "<br><a href=\"" + page.toHtmlEscaped() + "\">" +
              page.toHtmlEscaped() + "</a>");
  box.setTextInteractionFlags(Qt::TextBrowserInteraction);
  box.exec();
}

}  // namespace

void CheckForUpdate(QWidget* parent) {
  Log("Sys:Check updates Start");
  const QUrl url(QM_UPDATE_URL);
  if (!url.isValid() || url.scheme() != "https") {
    Failed();
    return;
  }
  auto* network = new QNetworkAccessManager(parent);
  QNetworkRequest request(url);
  request.setTransferTimeout(TimeoutMs);
  QNetworkReply* reply = network->get(request);
  QPointer<QWidget> owner(parent);
  QObject::connect(reply, &QNetworkReply::finished, network, [reply, network, owner] {
    reply->deleteLater();
    network->deleteLater();
    const QByteArray body = reply->read(MaxVersionBytes);
    if (reply->error() != QNetworkReply::NoError || body.isEmpty()) {
      Failed();
      return;
    }
    const QString version = QString::fromUtf8(body).section('\n', 0, 0).trimmed();
    Log("Sys:Check updates End");
    if (VersionNumbers(version) > VersionNumbers(InstalledVersion) && owner) Inform(owner, version);
  });
}
