/**
 * An event as the core delivers it: its name, the core's id for it and its JSON payload, and for
 * an event that another window sent, that window's label.
 */
export interface EventMessage {
  readonly event: string;
  readonly id: number;
  readonly payload: unknown;
  readonly sender?: string;
}

export type EventHandler = (message: EventMessage) => void;
export type Unlisten = () => void;

/** What the channel needs of a socket: the browser's WebSocket behind a small adapter. */
export interface SocketCallbacks {
  opened(): void;
  received(text: string): void;
  closed(): void;
}
export interface EventSocket {
  send(text: string): void;
}
export type OpenSocket = (url: string, callbacks: SocketCallbacks) => EventSocket;

/** Parses one frame of the core; null for anything that is not an event. */
export function readEventFrame(text: string): EventMessage | null {
  let frame: unknown;
  try {
    frame = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof frame !== 'object' || frame === null) return null;
  const { event, id, payload, sender } = frame as Record<string, unknown>;
  if (typeof event !== 'string' || typeof id !== 'number') return null;
  return typeof sender === 'string' ? { event, id, payload, sender } : { event, id, payload };
}

/**
 * The window's events socket: the core's events to this window, and the window's own emits to
 * others. Connects on first use; after the socket closes, the next use connects again.
 */
export class EventChannel {
  private readonly handlers = new Map<string, Set<EventHandler>>();
  private connection: Promise<EventSocket> | null = null;

  constructor(
    private readonly url: string,
    private readonly openSocket: OpenSocket,
  ) {}

  /** Resolves with the unlisten operation once the socket is open, so no later event is missed. */
  async listen(event: string, handler: EventHandler): Promise<Unlisten> {
    const handlers = this.handlers.get(event) ?? new Set<EventHandler>();
    this.handlers.set(event, handlers);
    handlers.add(handler);
    const unlisten = (): void => {
      handlers.delete(handler);
      if (handlers.size === 0 && this.handlers.get(event) === handlers) this.handlers.delete(event);
    };
    try {
      await this.connect();
    } catch (error) {
      unlisten();
      throw error;
    }
    return unlisten;
  }

  /** Sends an event through the core: to every window for a null target, else to that label's. */
  async emit(event: string, target: string | null, payload: unknown): Promise<void> {
    const socket = await this.connect();
    socket.send(JSON.stringify({ emit: event, target, payload: payload ?? null }));
  }

  private connect(): Promise<EventSocket> {
    this.connection ??= new Promise<EventSocket>((resolve, reject) => {
      let isOpen = false;
      const socket = this.openSocket(this.url, {
        opened: () => {
          isOpen = true;
          resolve(socket);
        },
        received: (text) => this.deliver(text),
        closed: () => {
          this.connection = null;
          if (!isOpen) reject(new Error('The events connection to the core could not be opened'));
        },
      });
    });
    return this.connection;
  }

  private deliver(text: string): void {
    const message = readEventFrame(text);
    if (message === null) return;
    // A copy: a handler may unlisten while the event is being delivered.
    for (const handler of [...(this.handlers.get(message.event) ?? [])]) {
      try {
        handler(message);
      } catch (error) {
        // One failing view must not keep the event from the others.
        console.error(`A handler of "${message.event}" failed`, error);
      }
    }
  }
}

/** The browser's WebSocket as an event socket. */
export const openBrowserSocket: OpenSocket = (url, callbacks) => {
  const socket = new WebSocket(url);
  socket.onopen = () => callbacks.opened();
  socket.onmessage = (message) => {
    if (typeof message.data === 'string') callbacks.received(message.data);
  };
  // An error is always followed by close, which settles the connection.
  socket.onclose = () => callbacks.closed();
  return { send: (text) => socket.send(text) };
};
