#include "ui/common/json_list_model.h"

#include "core/json_path.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace {

// Past this many rows out of place one layout change is cheaper for the views than a move each.
constexpr int kMaxSingleMoves = 8;

// Through QStringView: QString::utf16() would copy texts it does not own to end them with a zero.
std::u16string_view viewOf(QStringView text) { return std::u16string_view(text.utf16(), size_t(text.size())); }

// Where each current row goes in the next list (-1 when gone). Rows match by key; rows sharing a key
// (or all missing it) match in their order of appearance. One hash table over the next list's keys,
// with the standard hash over the UTF-16 data (Qt 6.4's qHash of short texts is slow here).
template <typename Rows>
std::vector<int> targetsOf(const Rows& current, const Rows& next)
{
    struct Slot
    {
        int unmatched; // the first row of the next list with this key not matched yet, -1 when none
        int last;      // the last row of the next list with this key, to chain the others
    };
    std::vector<int> sameKeyAfter(next.size(), -1); // the next row of the next list with the same key
    std::unordered_map<std::u16string_view, Slot> byKey;
    byKey.reserve(next.size());
    for (int i = 0; i < int(next.size()); ++i) {
        const auto [slot, added] = byKey.try_emplace(viewOf(next[size_t(i)].key), Slot{i, i});
        if (!added) {
            sameKeyAfter[size_t(slot->second.last)] = i;
            slot->second.last = i;
        }
    }
    std::vector<int> target(current.size(), -1);
    for (size_t i = 0; i < current.size(); ++i) {
        const auto found = byKey.find(viewOf(current[i].key));
        if (found == byKey.end())
            continue;
        int& unmatched = found->second.unmatched;
        target[i] = unmatched;
        if (unmatched >= 0)
            unmatched = sameKeyAfter[size_t(unmatched)];
    }
    return target;
}

// Which entries of `values` (distinct) form a longest increasing run: those rows stay put.
std::vector<bool> longestIncreasing(const std::vector<int>& values)
{
    std::vector<int> tails; // index in `values` of the smallest tail of each run length
    std::vector<int> previous(values.size(), -1);
    for (int i = 0; i < int(values.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                         [&values](int index, int value) { return values[index] < value; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> keep(values.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        keep[i] = true;
    return keep;
}

QVariant defaultVariant(int role, const QJsonValue& value)
{
    if (role == Qt::DisplayRole)
        return jsonToText(value);
    return value.toVariant();
}

} // namespace

JsonListModel::JsonListModel(QObject* parent) : QAbstractListModel(parent) { setKeyPath(QStringLiteral("_id")); }

JsonListModel::~JsonListModel() = default;

void JsonListModel::setRoles(const QList<JsonRole>& roles)
{
    beginResetModel();
    m_roles.clear();
    for (const JsonRole& role : roles)
        m_roles.push_back({role, role.path.split(u'.', Qt::SkipEmptyParts)});
    endResetModel();
}

void JsonListModel::setKeyPath(const QString& path)
{
    m_keyPathText = path;
    m_keyPath = path.split(u'.', Qt::SkipEmptyParts);
    for (Row& row : m_rows)
        row.key = keyOf(row.record);
}

int JsonListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant JsonListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() != 0)
        return QVariant();
    const QJsonObject& record = m_rows[size_t(index.row())].record;
    if (role == RecordRole)
        return QVariant::fromValue(record);
    for (const RoleEntry& entry : m_roles) {
        if (entry.spec.role != role)
            continue;
        const QJsonValue value =
            entry.keys.isEmpty() ? QJsonValue(record) : getIn(record, entry.keys, entry.spec.fallback);
        if (value.isUndefined())
            return QVariant();
        return entry.spec.convert ? entry.spec.convert(value) : defaultVariant(role, value);
    }
    return QVariant();
}

QHash<int, QByteArray> JsonListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RecordRole, QByteArrayLiteral("record"));
    for (const RoleEntry& entry : m_roles) {
        if (!entry.spec.name.isEmpty())
            names.insert(entry.spec.role, entry.spec.name);
        else if (!names.contains(entry.spec.role))
            names.insert(entry.spec.role, entry.keys.isEmpty() ? "role" + QByteArray::number(entry.spec.role)
                                                               : entry.keys.join(u'_').toUtf8());
    }
    return names;
}

QJsonObject JsonListModel::record(int row) const
{
    return row >= 0 && row < count() ? m_rows[size_t(row)].record : QJsonObject();
}

QJsonArray JsonListModel::records() const
{
    QJsonArray out;
    for (const Row& row : m_rows)
        out.append(row.record);
    return out;
}

int JsonListModel::rowOfKey(const QString& key) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return int(i);
    return -1;
}

QString JsonListModel::keyOf(const QJsonObject& record) const
{
    const QJsonValue value = getIn(record, m_keyPath, QJsonValue());
    if (value.isString())
        return value.toString();
    return value.isNull() ? QString() : jsonToText(value);
}

std::vector<JsonListModel::Row> JsonListModel::rowsOf(const QJsonArray& rows, std::vector<Known>& known,
                                                      bool& sameKeys) const
{
    std::vector<Row> next;
    next.reserve(size_t(rows.size()));
    known.assign(size_t(rows.size()), Known::Unknown);
    sameKeys = size_t(rows.size()) == m_rows.size();
    for (const QJsonValue& value : rows) {
        const size_t i = next.size();
        Row row{value.toObject(), QString()};
        // While the keys line up, each record is compared with the one at its place: an equal record
        // has an equal key (reading it again would cost a text per row), and the answer is kept for
        // the update.
        if (sameKeys && row.record == m_rows[i].record) {
            row.key = m_rows[i].key;
            known[i] = Known::Unchanged;
        } else {
            row.key = keyOf(row.record);
            sameKeys = sameKeys && row.key == m_rows[i].key;
            known[i] = Known::Changed;
        }
        next.push_back(std::move(row));
    }
    return next;
}

void JsonListModel::setRecords(const QJsonArray& rows)
{
    bool sameKeys = false;
    std::vector<Known> known;
    std::vector<Row> next = rowsOf(rows, known, sameKeys);
    const int before = count();
    if (sameKeys)
        updateChanged(next, known);
    else
        restructure(next);
    if (count() != before)
        emit countChanged();
}

void JsonListModel::restructure(std::vector<Row>& next)
{
    std::vector<int> target = targetsOf(m_rows, next);

    // Rows gone, from the end so that the rows before keep their numbers.
    for (int last = int(m_rows.size()) - 1; last >= 0;) {
        if (target[size_t(last)] >= 0) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && target[size_t(first - 1)] < 0)
            --first;
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        target.erase(target.begin() + first, target.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    if (!std::is_sorted(target.begin(), target.end()))
        reorder(target);

    // New rows, in runs, at their place among the rows kept (which are now in the new order).
    std::vector<Known> known(next.size(), Known::Unchanged);
    for (const int t : target)
        known[size_t(t)] = Known::Unknown;
    for (size_t j = 0; j < next.size();) {
        if (known[j] == Known::Unknown) {
            ++j;
            continue;
        }
        size_t end = j;
        while (end < next.size() && known[end] != Known::Unknown)
            ++end;
        beginInsertRows(QModelIndex(), int(j), int(end - 1));
        m_rows.insert(m_rows.begin() + qsizetype(j), std::make_move_iterator(next.begin() + qsizetype(j)),
                      std::make_move_iterator(next.begin() + qsizetype(end)));
        endInsertRows();
        j = end;
    }
    updateChanged(next, known);
}

void JsonListModel::reorder(std::vector<int>& target)
{
    const std::vector<bool> stays = longestIncreasing(target);
    const auto moves = std::count(stays.begin(), stays.end(), false);
    if (moves > kMaxSingleMoves) {
        // Many rows changed places: one layout change, with the views' persistent indexes (current
        // row, selection) following their records.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> order(target.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [&target](int a, int b) { return target[size_t(a)] < target[size_t(b)]; });
        std::vector<int> newRow(order.size());
        std::vector<Row> sorted;
        sorted.reserve(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            newRow[size_t(order[i])] = int(i);
            sorted.push_back(std::move(m_rows[size_t(order[i])]));
        }
        m_rows = std::move(sorted);
        std::sort(target.begin(), target.end());
        const QModelIndexList persistent = persistentIndexList();
        for (const QModelIndex& index : persistent)
            changePersistentIndex(index, this->index(newRow[size_t(index.row())], index.column()));
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }
    // A few rows out of place: each moves to just after the nearest row before it in the new order
    // that is already in place. The rows in place stay in increasing order throughout.
    std::vector<bool> placed = stays;
    std::vector<int> pending;
    for (size_t i = 0; i < target.size(); ++i)
        if (!stays[i])
            pending.push_back(target[i]);
    std::sort(pending.begin(), pending.end());
    for (const int value : pending) {
        const int from = int(std::find(target.begin(), target.end(), value) - target.begin());
        int to = 0;
        for (int i = 0; i < int(target.size()); ++i)
            if (placed[size_t(i)] && target[size_t(i)] < value)
                to = i + 1;
        if (to != from) {
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
            const int landing = to > from ? to - 1 : to;
            const auto shift = [from, landing](auto& list) {
                auto item = std::move(list[size_t(from)]);
                list.erase(list.begin() + from);
                list.insert(list.begin() + landing, std::move(item));
            };
            shift(m_rows);
            shift(target);
            placed.erase(placed.begin() + from);
            placed.insert(placed.begin() + landing, true);
            endMoveRows();
        } else {
            placed[size_t(from)] = true;
        }
    }
}

void JsonListModel::updateChanged(std::vector<Row>& next, const std::vector<Known>& known)
{
    // One dataChanged per run of changed rows: a view repaints those rows and no others.
    int runStart = -1;
    const auto flush = [this, &runStart](int end) {
        if (runStart >= 0)
            emit dataChanged(index(runStart), index(end - 1));
        runStart = -1;
    };
    for (size_t i = 0; i < next.size(); ++i) {
        Row& row = m_rows[i];
        const bool changed = known[i] == Known::Changed || (known[i] == Known::Unknown && row.record != next[i].record);
        if (!changed) {
            flush(int(i));
            continue;
        }
        row = std::move(next[i]);
        if (runStart < 0)
            runStart = int(i);
    }
    flush(int(next.size()));
}

bool JsonListModel::setRow(int row, const QJsonObject& record)
{
    if (row < 0 || row >= count())
        return false;
    Row& current = m_rows[size_t(row)];
    if (current.record == record)
        return true;
    current.record = record;
    current.key = keyOf(record);
    emit dataChanged(index(row), index(row));
    return true;
}

void JsonListModel::clear() { setRecords(QJsonArray()); }

quint64 JsonListModel::beginLoad()
{
    setLoading(true);
    return m_loadTag.next();
}

bool JsonListModel::applyLoad(quint64 tag, const QJsonArray& rows)
{
    if (!m_loadTag.isCurrent(tag))
        return false;
    setRecords(rows);
    setLoading(false);
    return true;
}

bool JsonListModel::abandonLoad(quint64 tag)
{
    if (!m_loadTag.isCurrent(tag))
        return false;
    setLoading(false);
    return true;
}

QCoro::Task<bool> JsonListModel::load(QCoro::Task<std::optional<QJsonArray>> request)
{
    const quint64 tag = beginLoad();
    QPointer<JsonListModel> self(this);
    std::optional<QJsonArray> rows;
    std::exception_ptr error;
    try {
        rows = co_await std::move(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return false;
    if (error) {
        abandonLoad(tag);
        std::rethrow_exception(error);
    }
    if (!rows) {
        abandonLoad(tag);
        co_return false;
    }
    co_return applyLoad(tag, *rows);
}

void JsonListModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}
