/** An in-memory stand-in for a window's local storage; `failing` makes every access throw. */
export class MemoryStorage {
  readonly items = new Map<string, string>();
  failing = false;

  constructor(initial: Record<string, string> = {}) {
    for (const [key, text] of Object.entries(initial)) this.items.set(key, text);
  }

  getItem(key: string): string | null {
    this.check();
    return this.items.get(key) ?? null;
  }

  setItem(key: string, text: string): void {
    this.check();
    this.items.set(key, text);
  }

  removeItem(key: string): void {
    this.check();
    this.items.delete(key);
  }

  private check(): void {
    if (this.failing) throw new DOMException('The operation is insecure.', 'SecurityError');
  }
}
