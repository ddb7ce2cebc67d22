#include "app/StateObjects.h"

#include "app/ControlProperty.h"
#include "app/SaveFailures.h"

#include <QFileInfo>
#include <QPalette>
#include <QSet>
#include <QScreen>

namespace cp = control_property;

namespace {

// A list's line keys: "Item0", "Item1" ..., made once for every list (the
// windows' state lives on the main thread): a language file holds thousands.
QString itemKey(int i)
{
    static QStringList made;
    while (made.size() <= i)
        made << QStringLiteral("Item") + QString::number(made.size());
    return made[i];
}

QStringList readItems(const platform::IniFile& ini, const QString& section, int count)
{
    const platform::IniFile::SectionLookup lines = ini.lookup(section);
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items << lines.text(itemKey(i)).value_or(QString());
    return items;
}

} // namespace

StateObject::StateObject(SettingsStore* store, QString section) : store_(store), section_(std::move(section)) {}

bool StateObject::save()
{
    if (!store_ || (active_ && !restored_))
        return true;
    store_->open();
    saveTo(*store_);
    store_->close();
    // A store the program holds open writes now too, as a profile write would.
    const bool written = store_->flush();
    if (!written)
        app::reportFailedStoreSave(*store_);
    saveEnded(written);
    return written;
}

void StateObject::restore()
{
    if (!store_)
        return;
    store_->open();
    restoreFrom(*store_);
    store_->close();
    restored_ = true;
}

ComponentState::ComponentState(QObject* owner, SettingsStore* store, QString section, QStringList properties)
    : StateObject(store, std::move(section)), owner_(owner), properties_(std::move(properties))
{
}

QStringList ComponentState::storedProperties() const
{
    if (!source_)
        return properties_;
    QStringList out = source_();
    for (const Binding& b : bindings_)
        if (!out.contains(b.key))
            out << b.key;
    return out;
}

void ComponentState::addStoredProperty(const QString& key)
{
    if (!properties_.contains(key))
        properties_ << key;
}

void ComponentState::bindText(const QString& key, std::function<QString()> get,
                              std::function<void(const QString&)> set)
{
    bindings_.append(Binding{key, std::move(get), std::move(set), {}, {}});
    addStoredProperty(key);
}

void ComponentState::bindList(const QString& key, std::function<QStringList()> get,
                              std::function<void(const QStringList&)> set)
{
    bindings_.append(Binding{key, {}, {}, std::move(get), std::move(set)});
    addStoredProperty(key);
}

const ComponentState::Binding* ComponentState::binding(const QString& key) const
{
    for (const Binding& b : bindings_)
        if (b.key == key)
            return &b;
    return nullptr;
}

bool ComponentState::isList(const QString& key) const
{
    const Binding* b = binding(key);
    return b ? bool(b->getList) : cp::isListProperty(key);
}

QObject* ComponentState::control(const QString& key) const
{
    const qsizetype dot = key.lastIndexOf('.');
    const QStringView name = dot > 0 ? QStringView(key).left(dot) : QStringView(key);
    if (!indexing_)
        return cp::findControl(owner_, name.toString());
    if (index_.isEmpty())
        buildIndex();
    return index_.value(name, nullptr);
}

void ComponentState::buildIndex() const
{
    index_.clear();
    if (!owner_)
        return;
    index_.reserve(1024); // a main window names about as many controls
    // Each view is into the buffer the control's own name holds.
    const auto add = [this](QObject* c) {
        const QString name = c->objectName();
        if (name.isEmpty())
            return;
        QObject*& slot = index_[name];
        if (!slot)
            slot = c;
    };
    index_.insert(owner_->objectName(), owner_);
    // Nearest first, as a search by name finds the nearest of equal names.
    cp::forEachOwnControl(owner_, [&add](QObject* c) {
        add(c);
        return false;
    });
    index_.insert(QStringView(), nullptr); // marks the index as built even for a window without names
}

std::optional<ComponentState::Value> ComponentState::read(const QString& key) const
{
    const Binding* b = binding(key);
    Value v;
    v.isList = isList(key);
    if (v.isList) {
        const std::optional<QStringList> items = b ? std::optional<QStringList>(b->getList()) : cp::readList(control(key), key);
        if (!items)
            return std::nullopt;
        v.list = *items;
    } else {
        const std::optional<QString> text = b ? std::optional<QString>(b->getText()) : cp::readText(control(key), key);
        if (!text)
            return std::nullopt;
        v.text = *text;
    }
    return v;
}

void ComponentState::write(const QString& key, const Value& value)
{
    const Binding* b = binding(key);
    if (value.isList) {
        if (b && b->setList)
            b->setList(value.list);
        else if (!b)
            cp::writeList(control(key), key, value.list);
    } else {
        if (b && b->setText)
            b->setText(value.text);
        else if (!b)
            cp::writeText(control(key), key, value.text);
    }
}

void ComponentState::saveTo(platform::IniFile& ini)
{
    IndexScope scope(*this);
    written_.clear();
    // Saved into another file than the one it knows (Exit's save into the
    // language's own file after edits saved into the working copy): what
    // that file holds is compared instead.
    if (ini.fileName() != inFileName_) {
        inFile_.clear();
        inFileName_ = ini.fileName();
    }
    for (const QString& key : storedProperties()) {
        const std::optional<Value> v = read(key);
        if (!v)
            continue;
        const QString listSection = section() + '.' + key;
        // An empty list is no section at all.
        const bool fileHoldsIt = v->isList ? ini.sectionExists(listSection) == !v->list.isEmpty()
                                           : ini.valueExists(section(), key);
        if (fileHoldsIt) {
            const auto known = inFile_.constFind(key);
            if (known != inFile_.constEnd() ? *known == *v : fileValue(ini, key, v->isList) == *v)
                continue; // not changed here: what the file holds stays, whoever wrote it
        }
        if (v->isList)
            writeList(ini, listSection, v->list);
        else
            ini.writeString(section(), key, v->text);
        written_.insert(key, *v);
    }
}

bool ComponentState::storeLacksSection()
{
    SettingsStore* s = store();
    if (!s || !QFileInfo::exists(s->fileName()))
        return false;
    s->open(); // read once for all the lookups
    bool lacks = false;
    if (s->readWhole()) {
        IndexScope scope(*this);
        const bool holdsOwnSection = s->sectionExists(section());
        // A section the file holds needs no look at the control: only a
        // missing one is lacking, when there is something to write into it.
        for (const QString& key : storedProperties()) {
            const bool list = isList(key);
            if (list ? s->sectionExists(section() + '.' + key) : holdsOwnSection)
                continue;
            const std::optional<Value> v = read(key);
            if (v && (!list || !v->list.isEmpty())) {
                lacks = true;
                break;
            }
        }
    }
    s->close();
    return lacks;
}

ComponentState::Value ComponentState::fileValue(const platform::IniFile& ini, const QString& key, bool isList) const
{
    Value v;
    v.isList = isList;
    if (!isList) {
        v.text = ini.readString(section(), key);
        return v;
    }
    const QString listSection = section() + '.' + key;
    v.list = readItems(ini, listSection, qBound(0, ini.readInteger(listSection, "Count", 0), MaxListCount));
    return v;
}

void ComponentState::writeList(platform::IniFile& ini, const QString& section, const QStringList& items)
{
    if (items.isEmpty()) {
        ini.eraseSection(section);
        return;
    }
    // In place: the section keeps its position in the file, and only its
    // own keys remain.
    QSet<QString> keep{QStringLiteral("count")};
    for (int i = 0; i < items.size(); ++i)
        keep.insert(itemKey(i).toLower());
    for (const QString& key : ini.keys(section))
        if (!keep.contains(key.toLower()))
            ini.deleteKey(section, key);
    ini.writeInteger(section, "Count", int(items.size()));
    for (int i = 0; i < items.size(); ++i)
        ini.writeString(section, itemKey(i), items.at(i));
}

void ComponentState::saveEnded(bool written)
{
    // A refused write leaves the file as it was: the next save tries again.
    for (auto it = written_.constBegin(); it != written_.constEnd(); ++it)
        if (written)
            inFile_.insert(it.key(), it.value());
        else
            inFile_.remove(it.key());
    written_.clear();
}

bool ComponentState::storeHoldsAny(const platform::IniFile& ini) const
{
    if (ini.sectionExists(section()))
        return true;
    const QString listPrefix = section() + '.';
    for (const QString& name : ini.sections())
        if (name.startsWith(listPrefix, Qt::CaseInsensitive))
            return true;
    return false;
}

void ComponentState::restoreFrom(const platform::IniFile& ini)
{
    // The file as the last restore read it, unchanged since (the start-up
    // restores the main window at its creation and again at its first
    // show): what it holds of a key that restore looked for is what it found.
    const bool unchanged = ini.revision() == inFileRevision_ && ini.fileName() == inFileName_;
    const QHash<QString, Value> found = unchanged ? std::exchange(inFile_, {}) : QHash<QString, Value>();
    const QSet<QString> lookedFor = unchanged ? std::exchange(lookedFor_, {}) : QSet<QString>();
    inFile_.clear();
    lookedFor_.clear();
    inFileName_ = ini.fileName();
    inFileRevision_ = ini.revision();
    // Nothing of this object stored (a first run, a language file without
    // this window): no key would be found, so none is looked for.
    if (!storeHoldsAny(ini))
        return;
    IndexScope scope(*this);
    const QStringList keys = storedProperties();
    const platform::IniFile::SectionLookup own = ini.lookup(section());
    // What the file holds, and whether the control shows it already (the
    // file holds the built-in texts, or this object restored them before):
    // such a control is not set again, and what it shows is what the file
    // holds, no read needed for the built-in texts.
    QList<std::optional<Value>> stored;
    QList<bool> shown;
    stored.reserve(keys.size());
    shown.reserve(keys.size());
    lookedFor_.reserve(keys.size());
    for (const QString& key : keys) {
        if (!lookedFor.contains(key))
            stored << storedValue(ini, own, key);
        else if (const auto it = found.constFind(key); it != found.constEnd())
            stored << *it;
        else
            stored << std::nullopt;
        shown << (stored.last() && shows(key, *stored.last()));
        lookedFor_.insert(key);
    }
    if (!builtInCaptured_)
        captureBuiltIn(keys, stored, shown);
    inFile_.reserve(keys.size());
    restored_.reserve(keys.size());
    bool written = false;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString& key = keys[i];
        const std::optional<Value>& v = stored[i];
        if (!v)
            continue;
        inFile_.insert(key, *v);
        // Once something is written, a control may show otherwise (a combo
        // box's text after its items): it is asked again.
        if (written ? shows(key, *v) : shown[i]) {
            restored_.insert(key, *v);
            continue;
        }
        write(key, *v);
        written = true;
        // What the control shows now, as the language put it there.
        if (const std::optional<Value> now = read(key))
            restored_.insert(key, *now);
    }
}

std::optional<ComponentState::Value> ComponentState::storedValue(const platform::IniFile& ini,
                                                                 const platform::IniFile::SectionLookup& own,
                                                                 const QString& key) const
{
    Value v;
    v.isList = isList(key);
    if (!v.isList) {
        std::optional<QString> text = own.text(key);
        if (!text)
            return std::nullopt;
        v.text = std::move(*text);
        return v;
    }
    const QString listSection = section() + '.' + key;
    const int count = ini.readInteger(listSection, "Count", -1);
    if (count <= 0 || count > MaxListCount)
        return std::nullopt; // missing, empty or damaged: keep what the control holds
    v.list = readItems(ini, listSection, count);
    return v;
}

bool ComponentState::shows(const QString& key, const Value& value) const
{
    if (const Binding* b = binding(key))
        return value.isList ? b->getList && b->getList() == value.list : b->getText && b->getText() == value.text;
    return value.isList ? cp::showsList(control(key), key, value.list) : cp::showsText(control(key), key, value.text);
}

void ComponentState::captureBuiltIn(const QStringList& keys, const QList<std::optional<Value>>& stored,
                                    const QList<bool>& shown)
{
    builtInCaptured_ = true;
    builtIn_.clear();
    builtIn_.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (const std::optional<Value> v = shown[i] ? stored[i] : read(keys[i]))
            builtIn_.append({keys[i], *v});
}

void ComponentState::restoreBuiltIn()
{
    IndexScope scope(*this);
    // Only texts that still show what a language file put there go back:
    // one the program has set since (a record's name, a copied label) is the
    // program's, not a translation.
    for (const auto& [key, value] : builtIn_) {
        const auto it = restored_.constFind(key);
        const std::optional<Value> now = read(key);
        if (it != restored_.constEnd() && now && *now == *it)
            write(key, value);
    }
    restored_.clear();
}

FormState::FormState(QWidget* window, SettingsStore* store, QString section)
    : StateObject(store, std::move(section)), window_(window)
{
}

void FormState::saveTo(platform::IniFile& ini)
{
    if (!window_)
        return;
    const QRect r = window_->isVisible() ? window_->normalGeometry() : window_->geometry();
    const Qt::WindowStates s = window_->windowState();
    const int showCmd = (s & Qt::WindowMinimized) ? 2 : (s & Qt::WindowMaximized) ? 3 : 1;
    ini.writeInteger(section(), "Flags", 0);
    ini.writeInteger(section(), "ShowCmd", showCmd);
    ini.writeString(section(), "NormalPos", QStringLiteral("%1,%2,%3,%4")
                                                .arg(r.left()).arg(r.top())
                                                .arg(r.left() + r.width()).arg(r.top() + r.height()));
    ini.writeInteger(section(), "PixelsPerInch", window_->logicalDpiY());
    const QColor c = window_->palette().color(QPalette::Window);
    // The colour as the original files hold it: blue, green, red from high to low byte.
    ini.writeInteger(section(), "Color", (c.blue() << 16) | (c.green() << 8) | c.red());
}

void FormState::restoreFrom(const platform::IniFile& ini)
{
    if (!window_ || !ini.sectionExists(section()))
        return;
    const QStringList pos = ini.readString(section(), "NormalPos").split(',');
    if (pos.size() == 4) {
        bool ok[4];
        const int l = pos[0].trimmed().toInt(&ok[0]);
        const int t = pos[1].trimmed().toInt(&ok[1]);
        const int r = pos[2].trimmed().toInt(&ok[2]);
        const int b = pos[3].trimmed().toInt(&ok[3]);
        constexpr int Limit = 100000; // a placement beyond this is damage
        const bool sane = ok[0] && ok[1] && ok[2] && ok[3] && r > l && b > t &&
                          qAbs(l) < Limit && qAbs(t) < Limit && r - l < Limit && b - t < Limit;
        if (sane) {
            // Client-area coordinates, as saved, so a window does not creep by its frame.
            window_->setGeometry(l, t, r - l, b - t);
        }
    }
    switch (ini.readInteger(section(), "ShowCmd", 1)) {
    case 2:
        window_->setWindowState(window_->windowState() | Qt::WindowMinimized);
        break;
    case 3:
        window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        window_->setWindowState(window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}
