'use strict';
// The work on a booking from its detail: game masters, teams, NFC tags of teams and places, pictures,
// the thanks e-mail and the session's record, with their refusals and announcements.
const { test, describe, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, logInAll } = require('../test-support/server-process');

describe('booking work', () => {
  let srv;
  const users = {};
  const api = (method, p, who, body) => srv.request(method, `/api/v2${p}`, {
    body,
    headers: { authorization: `JWT ${users[who]}`, 'x-auth-type': 'jwt' },
  });
  const state = async () => (await srv.request('GET', '/__test/state')).json;
  const seeded = async () => (await state()).orders.bookings.find((b) => b.terminal_code === 'T-4821');
  const detail = async (id) => (await api('GET', `/bookings/${id}`, 'claire')).json;
  const pushesFor = async (id) => (await state()).realtime.pushes.filter((p) => p.event === 'booking:updated' && p.data.bookingId === id).length;

  before(async () => {
    srv = await startServer(['--test-routes']);
    Object.assign(users, await logInAll(srv, { claire: '123456', hugo: '234567' }));
  });
  beforeEach(async () => {
    await srv.request('POST', '/__test/reset', { body: {} });
    Object.assign(users, await logInAll(srv, { claire: '123456', hugo: '234567' }));
  });
  after(async () => { await srv.stop(); });

  test('every POST: the right, an unknown or closed booking refused, an announcement', async () => {
    const booking = await seeded();
    const posts = [
      ['/game-master', { game_master: ['acc_lea'] }],
      ['/teams', { subBookings: { [`${booking._id}_t1`]: { team_name: 'A', room_players: 3 }, [`${booking._id}_t2`]: { team_name: 'B', room_players: 3 } } }],
      ['/nfc-tag', { nfc_tag: 'TAG-NEW' }],
      ['/player/1/nfc-tag', { nfc_tag: 'TAG-PLACE' }],
      ['/trigger-thanks-json', {}],
      ['/session-informations-edit-json', { 'session.success': false }],
    ];
    for (const [suffix, body] of posts) {
      assert.equal((await api('POST', `/bookings/${booking._id}${suffix}`, 'hugo', body)).status, 403, suffix);
      const unknown = await api('POST', `/bookings/bkg_nope${suffix}`, 'claire', body);
      assert.deepEqual([unknown.status, unknown.json.success, typeof unknown.json.error], [200, false, 'string'], suffix);
      const before = await pushesFor(booking._id);
      const done = await api('POST', `/bookings/${booking._id}${suffix}`, 'claire', body);
      assert.equal(done.json.success, true, `${suffix} ${JSON.stringify(done.json)}`);
      assert.ok(await pushesFor(booking._id) > before, `${suffix} announced`);
    }
    await srv.request('POST', '/__test/patch', { body: { collection: 'bookings', _id: booking._id, set: { status: 'cancelled' } } });
    const cancelled = await api('POST', `/bookings/${booking._id}/game-master`, 'claire', { game_master: [] });
    assert.equal(cancelled.json.success, false);
  });

  test('game masters: a list of texts stored as sent, anything else a 400', async () => {
    const booking = await seeded();
    for (const bad of [{}, { game_master: 'acc_lea' }, { game_master: ['acc_lea', 3] }]) {
      assert.equal((await api('POST', `/bookings/${booking._id}/game-master`, 'claire', bad)).status, 400, JSON.stringify(bad));
    }
    await api('POST', `/bookings/${booking._id}/game-master`, 'claire', { game_master: ['x', 'acc_lea', 'x'] });
    assert.deepEqual((await detail(booking._id)).booking.game_master, ['x', 'acc_lea', 'x']);
  });

  test('teams: counts must add up, every team named, new entries become teams in order', async () => {
    const booking = await seeded();
    const [t1, t2] = [`${booking._id}_t1`, `${booking._id}_t2`];
    const entry = (room_players, team_name = 'T') => ({ team_name, room_players });
    const refused = [
      [{ [t1]: entry(4), [t2]: entry(1) }, 'total below'],
      [{ [t1]: entry(4), [t2]: entry(2), new_3: entry(1) }, 'total above'],
      [{ [t1]: entry(6) }, 'a team missing'],
      [{ [t1]: entry(4), [t2]: entry(2), other: entry(0) }, 'an unknown key'],
    ];
    for (const [subBookings, why] of refused) {
      const r = await api('POST', `/bookings/${booking._id}/teams`, 'claire', { subBookings });
      assert.deepEqual([r.status, r.json.success], [200, false], why);
    }
    for (const bad of [{}, { subBookings: [] }, { subBookings: { [t1]: entry(-1) } }, { subBookings: { [t1]: entry(1.5) } }, { subBookings: { [t1]: { room_players: 6 } } }]) {
      assert.equal((await api('POST', `/bookings/${booking._id}/teams`, 'claire', bad)).status, 400, JSON.stringify(bad));
    }
    const ok = await api('POST', `/bookings/${booking._id}/teams`, 'claire', { subBookings: { [t1]: entry(3, 'Les Corsaires'), [t2]: entry(2, 'Équipe 2'), new_3: entry(1, 'Équipe 3'), new_4: entry(0, 'Équipe 4') } });
    assert.equal(ok.json.success, true);
    const { booking: b, subBookings } = await detail(booking._id);
    assert.deepEqual(subBookings.map((t) => [t.team_name, t.room_players]), [['Les Corsaires', 3], ['Équipe 2', 2], ['Équipe 3', 1], ['Équipe 4', 0]]);
    assert.equal(new Set(subBookings.map((t) => t._id)).size, 4);
    assert.equal(b.teams, 4);
  });

  test('NFC tags: team and place, capital-insensitive duplicates refused, index bounds, readiness follows', async () => {
    const booking = await seeded();
    const [t1, t2] = [`${booking._id}_t1`, `${booking._id}_t2`];
    const post = (p, nfc_tag) => api('POST', p, 'claire', { nfc_tag });
    assert.equal((await detail(booking._id)).booking.is_nfc_ready, false);
    assert.equal((await post(`/bookings/${t2}/nfc-tag`, 'TEAM-2')).json.success, true);
    assert.equal((await detail(booking._id)).booking.is_nfc_ready, true, 'both teams hold a tag');
    // Held elsewhere in the booking: the first team's tag, a place's tag (in other capitals).
    assert.equal((await post(`/bookings/${t2}/nfc-tag`, 'NFC-TEAM-01')).json.success, false);
    assert.equal((await post(`/bookings/${t2}/player/1/nfc-tag`, 'nfc-0004')).json.success, false);
    // The holder's own tag again is no conflict.
    assert.equal((await post(`/bookings/${t2}/nfc-tag`, 'TEAM-2')).json.success, true);
    assert.equal((await post(`/bookings/${t2}/player/1/nfc-tag`, '04C0FFEE')).json.success, true);
    const { subBookings } = await detail(booking._id);
    assert.equal(subBookings[1].players[1].nfc_tag, '04C0FFEE');
    assert.equal(subBookings[1].players[1].account.user.name.family_name, 'Roux', 'the place keeps its player');
    assert.equal((await post(`/bookings/${t2}/player/2/nfc-tag`, 'X1')).json.success, false, 'the team has 2 places');
    assert.equal((await post(`/bookings/${t1}/player/1/nfc-tag`, 'X2')).json.success, true, 'a null place gets a record');
    assert.equal((await api('POST', `/bookings/${t1}/player/a/nfc-tag`, 'claire', { nfc_tag: 'X3' })).status, 400);
    assert.equal((await api('POST', `/bookings/${t1}/nfc-tag`, 'claire', { nfc_tag: '' })).status, 400);
  });

  test('a tag on a free team place shows at that place of the booking, which stays nameless', async () => {
    const booking = await seeded();
    const [t1, t2] = [`${booking._id}_t1`, `${booking._id}_t2`];
    const post = (p, nfc_tag) => api('POST', p, 'claire', { nfc_tag });
    // The seeded booking keeps its own list of places, the teams' shared with it: team 1's free place 1.
    assert.equal((await post(`/bookings/${t1}/player/1/nfc-tag`, 'TAG-FREE')).json.success, true);
    let seen = await detail(booking._id);
    assert.deepEqual(seen.booking.players[1], { nfc_tag: 'TAG-FREE' });
    assert.deepEqual(seen.subBookings[0].players[1], { nfc_tag: 'TAG-FREE' });
    // Without a list of its own, the places are the teams' end to end: team 1 keeps its four places.
    await srv.request('POST', '/__test/patch', {
      body: { collection: 'bookings', _id: booking._id, set: { players: [], team_bookings: [
        { _id: t1, team_name: 'A', room_players: 4, players: [], nfc_tag: '' },
        { _id: t2, team_name: 'B', room_players: 2, players: [], nfc_tag: '' },
      ] } },
    });
    assert.equal((await post(`/bookings/${t2}/player/0/nfc-tag`, 'TAG-T2')).json.success, true);
    seen = await detail(booking._id);
    const places = [...seen.booking.players, ...seen.subBookings.flatMap((t) => t.players)];
    assert.deepEqual(places, [null, null, null, null, { nfc_tag: 'TAG-T2' }]);
  });

  test('a team is renamed by its own id', async () => {
    const booking = await seeded();
    const r = await api('POST', `/bookings/${booking._id}_t2/team-name-json`, 'claire', { team_name: 'Les Flibustiers' });
    assert.equal(r.json.success, true);
    assert.deepEqual((await detail(booking._id)).subBookings.map((t) => t.team_name), ['Les Corsaires', 'Les Flibustiers']);
  });

  test('pictures: absolute addresses, one on "localhost", one without; each a one-page PDF outside the API', async () => {
    const booking = await seeded();
    const r = await api('GET', `/bookings/${booking._id}/attachments`, 'claire');
    const [a1, a2, a3] = r.json.attachments;
    assert.equal(r.json.attachments.length, 3);
    assert.equal(a1.url, `http://127.0.0.1:${srv.port}/attachments/att_1`);
    assert.equal(a2.url, `http://localhost:${srv.port}/attachments/att_2`);
    assert.deepEqual(a3, { _id: 'att_3' });
    const pdf = await srv.request('GET', '/attachments/att_1.pdf', {});
    assert.equal(pdf.status, 200);
    assert.match(pdf.type, /application\/pdf/);
    assert.equal(pdf.text.slice(0, 5), '%PDF-');
    assert.equal((pdf.text.match(/\/Type\s*\/Page\b/g) || []).length, 1);
    const journal = (await srv.request('GET', '/__test/journal')).json;
    assert.ok(journal.some((e) => e.path === '/attachments/att_1.pdf' && e.headers), 'journalled with its headers');
  });

  test('thanks: refused for a customer without e-mail', async () => {
    const booking = await seeded();
    assert.equal((await api('POST', `/bookings/${booking._id}/trigger-thanks-json`, 'claire', {})).json.success, true);
    const s = await state();
    const noEmail = s.orders.orders.find((o) => !(o.customer && o.customer.user && o.customer.user.email));
    await srv.request('POST', '/__test/patch', { body: { collection: 'bookings', _id: booking._id, set: { order: noEmail._id } } });
    const refused = await api('POST', `/bookings/${booking._id}/trigger-thanks-json`, 'claire', {});
    assert.deepEqual([refused.json.success, typeof refused.json.error], [false, 'string']);
  });

  test('session: checked values, time from minutes and seconds with a missing part kept', async () => {
    const booking = await seeded(); // time 3725: 62 min 5 s
    const bad = [{ 'session.success': 'yes' }, { 'session.score': -1 }, { 'session.time_minutes': 1.5 }, { 'session.status': 'ended' }, { 'session.time_seconds': '5' }];
    for (const body of bad) assert.equal((await api('POST', `/bookings/${booking._id}/session-informations-edit-json`, 'claire', body)).status, 400, JSON.stringify(body));
    const cases = [
      [{ 'session.time_minutes': 10 }, 605],
      [{ 'session.time_seconds': 30 }, 630],
      [{ 'session.time_minutes': 1, 'session.time_seconds': 0 }, 60],
      [{ 'session.success': false }, 60],
    ];
    for (const [body, time] of cases) {
      assert.equal((await api('POST', `/bookings/${booking._id}/session-informations-edit-json`, 'claire', body)).json.success, true);
      assert.equal((await detail(booking._id)).booking.session.time, time, JSON.stringify(body));
    }
    await api('POST', `/bookings/${booking._id}/session-informations-edit-json`, 'claire', { 'session.status': 'in-game', 'session.score': 12, 'session.rating_game_master': false });
    const { session } = (await detail(booking._id)).booking;
    assert.deepEqual([session.status, session.score, session.success, session.rating_game_master], ['in-game', 12, false, false]);
  });
});
