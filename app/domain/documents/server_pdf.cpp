#include "domain/documents/server_pdf.h"

#include "core/net/api_helper.h"
#include "core/net/api_path.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QByteArray>> fetchServerPdf(QString kind, QString id)
{
    // The path is made in a statement of its own: GCC 12 cannot keep a braced list inside a co_await.
    const QString path = apiPath({kind, id, u"pdf"_s});
    co_return co_await baseApi().getBytes(path);
}
