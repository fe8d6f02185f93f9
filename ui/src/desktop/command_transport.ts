import type { WindowAddress } from './window_address';

/** The body of a raw-body command; a Blob is streamed from where it lies, never read into script memory. */
export type RawBody = Uint8Array<ArrayBuffer> | ArrayBuffer | Blob;

export interface InvokeOptions {
  /** The raw-body command's own request headers. */
  readonly headers?: Readonly<Record<string, string>>;
}

export type Invoke = (command: string, payload?: object | RawBody, options?: InvokeOptions) => Promise<unknown>;

export type Fetch = (url: string, init: RequestInit) => Promise<Response>;

const TOKEN_HEADER = 'X-Vantorix-Token';
const JSON_TYPE = 'application/json';
const BYTES_TYPE = 'application/octet-stream';

/** A failure the shell answered without a sentence of the core's (a status with a plain body). */
export class TransportError extends Error {
  override readonly name = 'TransportError';
  constructor(
    readonly status: number,
    body: string,
  ) {
    super(body === '' ? `The core answered with status ${status}` : body);
  }
}

function isRawBody(payload: object): payload is RawBody {
  return payload instanceof Uint8Array || payload instanceof ArrayBuffer || payload instanceof Blob;
}

function parseJson(text: string): { readonly ok: true; readonly value: unknown } | { readonly ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

// A byte array handed to fetch goes through the engine's upload path far more slowly than the same
// bytes in a Blob (Chromium here: 48 MB in 1.9 s against 0.3 s), so raw bodies travel as Blobs.
function upload_body(payload: RawBody): Blob {
  return payload instanceof Blob ? payload : new Blob([payload]);
}

/**
 * The command's reply: its JSON value or, for commands that answer with a file, its bytes. A failure
 * rejects with the core's sentence as it stands (the body is that sentence as a JSON string).
 */
export async function readCommandReply(response: Response): Promise<unknown> {
  if (response.ok) {
    const type = response.headers.get('Content-Type') ?? '';
    if (!type.startsWith(JSON_TYPE)) return new Uint8Array(await response.arrayBuffer());
    return JSON.parse(await response.text());
  }
  const body = await response.text();
  const parsed = parseJson(body);
  if (parsed.ok && typeof parsed.value === 'string') throw parsed.value;
  throw new TransportError(response.status, body);
}

/** Calls commands with `POST /ipc/<command>` on the window's origin, proving the window with its token. */
export function createInvoke(address: WindowAddress, fetch: Fetch): Invoke {
  return async (command, payload = {}, options = {}) => {
    const raw = isRawBody(payload);
    const response = await fetch(`${address.origin}/ipc/${encodeURIComponent(command)}`, {
      method: 'POST',
      headers: { ...options.headers, [TOKEN_HEADER]: address.token, 'Content-Type': raw ? BYTES_TYPE : JSON_TYPE },
      body: raw ? upload_body(payload) : JSON.stringify(payload),
    });
    return readCommandReply(response);
  };
}
