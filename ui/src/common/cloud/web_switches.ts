import { trim_web_address } from './web_address';

/** The web application's switches: its answer to "/api/features", a JSON object. */
export type WebSwitches = Readonly<Record<string, unknown>>;

export type SwitchesFetch = (url: string, init: RequestInit) => Promise<Pick<Response, 'ok' | 'json'>>;

/**
 * Asks web applications for their switches, sharing one answer per address for the life of the
 * window. A null answer (a failure, a status other than success, a body that is no object) is
 * forgotten, so the next request asks again. One per main window.
 */
export class WebSwitchSource {
  private readonly answers = new Map<string, Promise<WebSwitches | null>>();

  constructor(private readonly fetch: SwitchesFetch) {}

  /** The switches of the web application at `address`, or null; never rejects. */
  fetch_web_switches(address: string): Promise<WebSwitches | null> {
    const base = trim_web_address(address);
    const known = this.answers.get(base);
    if (known !== undefined) return known;
    const answer = this.ask(base).then((switches) => {
      if (switches === null) this.answers.delete(base);
      return switches;
    });
    this.answers.set(base, answer);
    return answer;
  }

  private async ask(base: string): Promise<WebSwitches | null> {
    try {
      const response = await this.fetch(`${base}/api/features`, { cache: 'no-store', credentials: 'omit' });
      if (!response.ok) return null;
      const body: unknown = await response.json();
      return typeof body === 'object' && body !== null && !Array.isArray(body) ? (body as WebSwitches) : null;
    } catch {
      // An unreachable or garbled web application has no switches; callers fall back to none.
      return null;
    }
  }
}

/** Strict: the switch is true. Lenient: the switch is not false, so missing switches count as on. */
export function web_switch_on(switches: WebSwitches | null, key: string, strictness: 'strict' | 'lenient'): boolean {
  const value = switches?.[key];
  return strictness === 'strict' ? value === true : value !== false;
}
