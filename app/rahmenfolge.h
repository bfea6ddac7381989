#pragma once
// Which entry of a timing screen's heat or race list each of its frames shows, held by the entry's
// identity, not by its place in the list: a list read again or grown by a step, with entries joining
// or leaving anywhere, leaves every frame on its entry while the list holds it, so that nothing typed
// or read on a frame lands on another racer. A move (the operator's arrows or picker, the device road
// moving on) lays the frames out one after another again from where frame 1 goes. Shared by both
// timing screens; `IdVon(i)` gives the identity of list place i.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

template <class Id, int N>
class Rahmenfolge {
public:
    // Frames 1 to N on list places `anfang`, `anfang` + 1, …; one past the list's end shows none.
    template <class IdVon>
    void zeigen(int anfang, int anzahl, const IdVon& id)
    {
        for (int n = 0; n < N; ++n) {
            const int i = anfang + n;
            m_id[idx(n)] = i >= 0 && i < anzahl ? std::optional<Id>(id(i)) : std::nullopt;
            m_ort[idx(n)] = i;
        }
    }

    // The list changed under the frames. Each frame keeps its entry while the list holds it. A frame
    // whose entry left takes the place right after the frame above (frame 1: right before the frame
    // below) while no frame shows it, else shows none; should frame 1 find none that way, the frames
    // go on one after another from the first entry kept. With no entry kept, they go on from
    // `rueckfall`. Frame 1's place.
    template <class IdVon>
    int folgen(int anzahl, const IdVon& id, int rueckfall)
    {
        std::array<int, N> o{};
        int erster = -1;
        for (int n = 0; n < N; ++n) {
            o[idx(n)] = suchen(n, anzahl, id);
            if (erster < 0 && o[idx(n)] >= 0)
                erster = n;
        }
        if (erster < 0) {
            zeigen(std::clamp(rueckfall, 0, std::max(0, anzahl - 1)), anzahl, id);
            return ort(1, anzahl, id);
        }
        const auto frei = [&](int i) { return i >= 0 && i < anzahl && std::find(o.begin(), o.end(), i) == o.end(); };
        for (int n = erster - 1; n >= 0; --n)
            o[idx(n)] = frei(o[idx(n + 1)] - 1) ? o[idx(n + 1)] - 1 : -1;
        if (o[0] < 0) {
            zeigen(o[idx(erster)], anzahl, id);
            return o[idx(erster)];
        }
        for (int n = erster + 1; n < N; ++n)
            if (o[idx(n)] < 0 && o[idx(n - 1)] >= 0 && frei(o[idx(n - 1)] + 1))
                o[idx(n)] = o[idx(n - 1)] + 1;
        for (int n = 0; n < N; ++n) {
            m_id[idx(n)] = o[idx(n)] >= 0 ? std::optional<Id>(id(o[idx(n)])) : std::nullopt;
            m_ort[idx(n)] = o[idx(n)];
        }
        return o[0];
    }

    // The list place of the entry frame `rahmen` (1 to N) shows; -1 for none.
    template <class IdVon>
    int ort(int rahmen, int anzahl, const IdVon& id) const
    {
        return rahmen >= 1 && rahmen <= N ? suchen(rahmen - 1, anzahl, id) : -1;
    }

    // The frame (1 to N) that shows list place `i`; 0 for none.
    template <class IdVon>
    int rahmen(int i, int anzahl, const IdVon& id) const
    {
        if (i < 0 || i >= anzahl)
            return 0;
        for (int n = 0; n < N; ++n)
            if (m_id[idx(n)] && *m_id[idx(n)] == id(i))
                return n + 1;
        return 0;
    }

    // The entry frame `rahmen` shows, whether the list holds it or not.
    const std::optional<Id>& identitaet(int rahmen) const { return m_id[idx(rahmen - 1)]; }

private:
    static std::size_t idx(int n) { return static_cast<std::size_t>(n); }

    // Where the list holds frame n's entry: at the place it was last found, else searched.
    template <class IdVon>
    int suchen(int n, int anzahl, const IdVon& id) const
    {
        const std::optional<Id>& e = m_id[idx(n)];
        if (!e)
            return -1;
        int& o = m_ort[idx(n)];
        if (o >= 0 && o < anzahl && id(o) == *e)
            return o;
        for (int i = 0; i < anzahl; ++i)
            if (id(i) == *e)
                return o = i;
        return -1;
    }

    std::array<std::optional<Id>, N> m_id{};
    mutable std::array<int, N> m_ort{};
};
