import WebSocket from 'ws';
import { waitFor } from './deadline.js';

/** The window token in a window's address ("…?token=T…" or "…#…token=T…"). */
export function windowToken(address) {
  const url = new URL(address);
  const token = url.searchParams.get('token') ?? new URLSearchParams(url.hash.replace(/^#[^?]*\??/, '')).get('token');
  if (!token) throw new Error(`no window token in ${address}`);
  return token;
}

/**
 * The library window "main" as tests play it, without a browser: it calls commands with the
 * window's token and receives the core's events on its event connection.
 */
export class PlayedLibraryWindow {
  static async open(mainUrl) {
    const window = new PlayedLibraryWindow(mainUrl);
    await window.#connect();
    return window;
  }

  #origin;
  #token;
  #socket = null;
  #handlers = new Map();
  /** Every event received, in order: {event, payload}. */
  events = [];

  constructor(mainUrl) {
    this.#origin = new URL(mainUrl).origin;
    this.#token = windowToken(mainUrl);
  }

  async #connect() {
    const socket = new WebSocket(`${this.#origin.replace('http:', 'ws:')}/events?token=${this.#token}`, {
      headers: { Origin: this.#origin },
    });
    await new Promise((done, fail) => socket.once('open', done).once('error', fail));
    socket.on('message', (data) => {
      const frame = JSON.parse(String(data));
      this.events.push({ event: frame.event, payload: frame.payload });
      this.#handlers.get(frame.event)?.(frame.payload);
    });
    this.#socket = socket;
  }

  /** Runs `handler` for each later event of that name (one handler per name). */
  on(event, handler) {
    this.#handlers.set(event, handler);
  }

  /** The payloads of the events of that name so far, once there are at least `count`. */
  received(event, count, ms = 30_000) {
    return waitFor(`${count} "${event}" events`, () => {
      const payloads = this.events.filter((e) => e.event === event).map((e) => e.payload);
      return payloads.length >= count ? payloads : undefined;
    }, ms);
  }

  /** A command call: resolves with the reply, rejects with the failure text. */
  async invoke(command, args = {}) {
    const response = await fetch(`${this.#origin}/ipc/${command}`, {
      method: 'POST',
      headers: { 'X-Vantorix-Token': this.#token, 'Content-Type': 'application/json', Origin: this.#origin },
      body: JSON.stringify(args),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(typeof reply === 'string' ? reply : JSON.stringify(reply));
    return reply;
  }

  /** A raw-body command call: the bytes with the command's headers; resolves as invoke does. */
  async invokeRaw(command, headers, body) {
    const response = await fetch(`${this.#origin}/ipc/${command}`, {
      method: 'POST',
      headers: { ...headers, 'X-Vantorix-Token': this.#token, 'Content-Type': 'application/octet-stream', Origin: this.#origin },
      body,
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(typeof reply === 'string' ? reply : JSON.stringify(reply));
    return reply;
  }

  /** The library window's answer to one forwarded agent request, as its host sends it. */
  respond(requestId, response) {
    return this.invokeRaw('local_mcp_respond', { 'x-request-id': String(requestId) }, JSON.stringify(response ?? null));
  }

  close() {
    this.#socket?.close();
  }
}
