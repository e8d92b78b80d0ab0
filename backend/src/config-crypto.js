'use strict';
// Encryption of the device configuration file handed out by the provisioning
// service. The app decrypts it with the same rule: AES-256-CBC with PKCS7 padding,
// key = UTF-8 bytes of the first 32 characters of (constant piece + serial number),
// file text = base64(IV) + "|" + base64(ciphertext).
const crypto = require('node:crypto');

function configKey(piece, serial) {
  // "First 32 characters", not bytes: slice by code points before encoding.
  const chars = Array.from(String(piece) + String(serial)).slice(0, 32).join('');
  const key = Buffer.from(chars, 'utf8');
  if (key.length !== 32) {
    throw new Error(`configuration key must be 32 bytes, got ${key.length} (piece + serial too short or not ASCII)`);
  }
  return key;
}

function encryptConfig(plainText, key, iv = crypto.randomBytes(16)) {
  const cipher = crypto.createCipheriv('aes-256-cbc', key, iv);
  const body = Buffer.concat([cipher.update(Buffer.from(plainText, 'utf8')), cipher.final()]);
  return `${iv.toString('base64')}|${body.toString('base64')}`;
}

function decryptConfig(fileText, key) {
  const [ivText, bodyText] = String(fileText).split('|');
  const decipher = crypto.createDecipheriv('aes-256-cbc', key, Buffer.from(ivText, 'base64'));
  return Buffer.concat([decipher.update(Buffer.from(bodyText, 'base64')), decipher.final()]).toString('utf8');
}

module.exports = { configKey, encryptConfig, decryptConfig };
