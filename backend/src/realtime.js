'use strict';
// Real-time service: socket.io at path "/realtime", namespace "/pos", WebSocket
// transport only (Engine.IO protocol 4). A device connects with the query
// "serial_number" and the auth payload {"apiKey"}; it joins the room named by its serial.
const { Server } = require('socket.io');
const clock = require('./clock');

function createRealtime(httpServer, state) {
  const io = new Server(httpServer, {
    path: '/realtime',
    transports: ['websocket'],
    serveClient: false,
    // Upgrades outside "/realtime" (an HTTP/2 cleartext "Upgrade: h2c" offer) are
    // answered over HTTP/1.1 by app.js instead of being dropped.
    destroyUpgrade: false,
    cors: { origin: true },
  });
  const pos = io.of('/pos');

  pos.use((socket, next) => {
    const serial = socket.handshake.query.serial_number;
    const apiKey = socket.handshake.auth && socket.handshake.auth.apiKey;
    const device = typeof serial === 'string' ? state.deviceBySerial(serial) : null;
    if (!device || !apiKey || device.api_key !== apiKey) {
      const err = new Error('unauthorized');
      err.data = { error: "Clé API invalide pour ce numéro de série" };
      return next(err);
    }
    socket.data.serial = serial;
    return next();
  });

  pos.on('connection', (socket) => {
    const from = socket.data.serial;
    socket.join(from);

    // Send-to-device: ask another device to open an order.
    socket.on('order:redirect', (payload, ack) => {
      const reply = typeof ack === 'function' ? ack : () => {};
      state.realtimeEvents.push({ event: 'order:redirect', from, data: payload ?? null, at: clock.now().toISOString() });
      const target = payload && typeof payload.serial_number === 'string' ? payload.serial_number : '';
      const orderId = payload ? payload.orderId : undefined;
      if (!target || orderId === undefined || orderId === null || orderId === '') {
        return reply({ success: false, error: 'orderId et serial_number requis' });
      }
      if (!state.deviceBySerial(target)) return reply({ success: false, error: 'Appareil inconnu' });
      pos.to(target).emit(`${target}:order:redirect`, { orderId, serial_number: target });
      return reply({ success: true });
    });
  });

  return {
    io,
    // Emit on /pos, to one device's room or to every device.
    emit(event, data, room) {
      const target = room ? pos.to(room) : pos;
      target.emit(event, data);
      return room ? (pos.adapter.rooms.get(room) || new Set()).size : pos.sockets.size;
    },
    connectedSockets() {
      return [...pos.sockets.values()].map((s) => ({ id: s.id, serial: s.data.serial }));
    },
    close() {
      return new Promise((resolve) => io.close(() => resolve()));
    },
  };
}

module.exports = { createRealtime };
