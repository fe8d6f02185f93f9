/** What a read of local storage found: the text, null for a missing key, or that it failed. */
export type StoredText = { readonly readable: true; readonly text: string | null } | { readonly readable: false };

/**
 * The window's local storage with its failures turned into values: a web view may refuse storage
 * (private mode, a full quota), and no preference is worth failing a window for.
 */
export class SafeStorage {
  // Resolved on every use: even reaching `window.localStorage` can throw.
  constructor(private readonly storage: () => Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>) {}

  read(key: string): StoredText {
    try {
      return { readable: true, text: this.storage().getItem(key) };
    } catch {
      return { readable: false };
    }
  }

  /** The key's text, or null when it is missing or the storage cannot be read. */
  text(key: string): string | null {
    const stored = this.read(key);
    return stored.readable ? stored.text : null;
  }

  /** Writes the text (null removes the key); a failing write is skipped and reported as false. */
  write(key: string, text: string | null): boolean {
    try {
      if (text === null) this.storage().removeItem(key);
      else this.storage().setItem(key, text);
      return true;
    } catch {
      return false;
    }
  }
}
