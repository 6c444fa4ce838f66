// The four game endpoints written the ordinary way: express, better-sqlite3, one synchronous
// durable commit per request. Answers are those of nock-server.
//
//   node server.js --port 8083 --db /tmp/peer.db
'use strict';
const crypto = require('node:crypto');
const express = require('express');
const Database = require('better-sqlite3');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const db = new Database(option('--db', 'peer.db'));
db.pragma('journal_mode = WAL');
db.pragma('synchronous = FULL');
db.pragma('foreign_keys = ON');
db.exec(`
  CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE,
    token_hash TEXT NOT NULL, gameinfo TEXT NOT NULL DEFAULT '', reg_ip TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL);
  CREATE TABLE IF NOT EXISTS game_actions (id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id BIGINT NOT NULL REFERENCES players(id), type INTEGER NOT NULL, details TEXT NOT NULL,
    created_at BIGINT NOT NULL);
  CREATE TABLE IF NOT EXISTS ad_actions (id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id BIGINT NOT NULL REFERENCES players(id), type INTEGER NOT NULL, ad_id TEXT NOT NULL,
    created_at BIGINT NOT NULL);
  CREATE INDEX IF NOT EXISTS game_actions_player ON game_actions(player_id);
  CREATE INDEX IF NOT EXISTS ad_actions_player ON ad_actions(player_id);
`);

const findPlayer = db.prepare('SELECT * FROM players WHERE uid = ?');
const insertPlayer = db.prepare(
  "INSERT INTO players (uid, token_hash, gameinfo, reg_ip, created_at, updated_at) VALUES (?, ?, '', ?, ?, ?) " +
    'ON CONFLICT(uid) DO NOTHING');
const updateGameinfo = db.prepare('UPDATE players SET gameinfo = ?, updated_at = ? WHERE id = ?');
const addGameAction = db.prepare(
  'INSERT INTO game_actions (player_id, type, details, created_at) VALUES (?, ?, ?, ?)');
const addAdAction = db.prepare('INSERT INTO ad_actions (player_id, type, ad_id, created_at) VALUES (?, ?, ?, ?)');

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function reply(res, status, message, data) {
  const body = data === undefined ? { resultCode: status, message } : { resultCode: status, message, data };
  res.status(status).type('application/json').send(JSON.stringify(body));
}

function parseObject(text, what) {
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    throw new HttpError(400, `${what} is not valid JSON`);
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw new HttpError(400, `${what} is not a JSON object`);
  }
  return value;
}

function text(body, key) {
  if (!(key in body)) throw new HttpError(400, `missing field ${key}`);
  if (typeof body[key] !== 'string') throw new HttpError(400, `field ${key} must be a string`);
  return body[key];
}

function uid(body) {
  const value = text(body, 'uid');
  if (value === '') throw new HttpError(400, 'field uid is empty');
  if (!/^[A-Za-z0-9_.:@-]{1,128}$/.test(value)) {
    throw new HttpError(400, 'field uid must be 1 to 128 letters, digits or -_.:@');
  }
  return value;
}

function integer(body, key) {
  if (!(key in body)) throw new HttpError(400, `missing field ${key}`);
  const v = body[key];
  if (!Number.isInteger(v) || v < -2147483648 || v > 2147483647) {
    throw new HttpError(400, `field ${key} must be a 32-bit integer`);
  }
  return v;
}

function tokenHash(req) {
  const header = req.get('authorization') || '';
  const match = /^Bearer ([^ \t\r\n]+)$/.exec(header);
  if (!match) throw new HttpError(401, 'missing bearer token');
  return crypto.createHash('sha256').update(match[1]).digest('hex');
}

function authorize(req, playerUid) {
  const hash = tokenHash(req);
  const player = findPlayer.get(playerUid);
  if (!player) throw new HttpError(401, 'unknown player; log in first');
  if (player.token_hash !== hash) throw new HttpError(401, 'token does not match this player');
  return player;
}

function endpoint(handler) {
  return (req, res) => {
    try {
      handler(req, res, parseObject(typeof req.body === 'string' ? req.body : '', 'body'));
    } catch (e) {
      if (e instanceof HttpError) return reply(res, e.status, e.message);
      console.error(e);
      reply(res, 500, 'storage failure');
    }
  };
}

const app = express();
app.use(express.text({ type: () => true, limit: '64kb' }));

app.post('/game/api/user/login', endpoint((req, res, body) => {
  const request = { channelId: integer(body, 'channelId'), gameId: integer(body, 'gameId'), uid: uid(body) };
  const hash = tokenHash(req);
  let player = findPlayer.get(request.uid);
  if (!player) {
    const now = Date.now();
    insertPlayer.run(request.uid, hash, req.socket.remoteAddress, now, now);
    player = findPlayer.get(request.uid);
  }
  if (player.token_hash !== hash) throw new HttpError(401, 'token does not match this player');
  reply(res, 200, 'ok', {
    uid: player.id, name: '', channelId: request.channelId, gameId: request.gameId, status: 0,
    gameinfo: player.gameinfo, regIp: player.reg_ip,
  });
}));

app.post('/game/api/user/updateGameinfo', endpoint((req, res, body) => {
  const playerUid = uid(body);
  const gameinfo = text(body, 'gameinfo');
  parseObject(gameinfo, 'gameinfo');
  const player = authorize(req, playerUid);
  updateGameinfo.run(gameinfo, Date.now(), player.id);
  reply(res, 200, 'ok');
}));

function action(statement, textKey) {
  return endpoint((req, res, body) => {
    const playerUid = uid(body);
    const type = integer(body, 'type');
    const value = text(body, textKey);
    if (Buffer.byteLength(value) > 1024) throw new HttpError(400, `field ${textKey} is longer than 1024 bytes`);
    const player = authorize(req, playerUid);
    statement.run(player.id, type, value, Date.now());
    reply(res, 200, 'ok');
  });
}
app.post('/game/api/game/add', action(addGameAction, 'details'));
app.post('/game/api/ad/add', action(addAdAction, 'adId'));
app.get('/healthz', (req, res) => res.type('application/json').send('{"status":"ok"}'));

const server = app.listen(Number(option('--port', '8083')), '127.0.0.1', () => {
  console.error(`peer: serving on ${server.address().port}`);
});
// Game clients keep their connection between saves.
server.keepAliveTimeout = 120000;
server.headersTimeout = 125000;
process.on('SIGTERM', () => {
  server.close(() => {
    db.close();
    process.exit(0);
  });
  server.closeAllConnections();
});
