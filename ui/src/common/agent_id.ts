/** What an agent ID names: a kind of item and its id (with a version for a video's other edits). */
export interface AgentIdTarget {
  readonly kind: 'video' | 'screenshot' | 'guide' | 'article';
  readonly id: string;
  /** Only on this computer: the id is a local one. */
  readonly local: boolean;
  /** A video's edit other than "main". */
  readonly versionId?: string | null | undefined;
}

const ID_KEYS: Readonly<Record<AgentIdTarget['kind'], string>> = {
  video: 'videoId',
  screenshot: 'screenshotId',
  guide: 'sopId',
  article: 'articleId',
};

export const NO_AGENT_ID = 'This item has no ID yet.';
export const AGENT_ID_COPIED = 'Copied ID: paste it to your AI agent';
export const AGENT_ID_SHOWN = 'Copy this ID for your AI agent';

function idValue(id: string): string {
  return /[\s"]/.test(id) ? JSON.stringify(id) : id;
}

/**
 * The text an AI agent reads to find an item: "Vantorix", "local" for an item only on this computer,
 * the kind word and `key=id` parts; null when the item has no id yet.
 */
export function agent_id_text(target: AgentIdTarget): string | null {
  if (target.id === '') return null;
  const parts = ['Vantorix'];
  if (target.local) parts.push('local');
  parts.push(target.kind, `${ID_KEYS[target.kind]}=${idValue(target.id)}`);
  const version = target.versionId;
  if (target.kind === 'video' && version !== undefined && version !== null && version !== '' && version !== 'main') {
    parts.push(`versionId=${idValue(version)}`);
  }
  return parts.join(' ');
}

/** Copies through a hidden text field, for when the clipboard of the web view refuses. */
export function copy_through_field(text: string, doc: Document = document): boolean {
  const field = doc.createElement('textarea');
  field.value = text;
  field.setAttribute('readonly', '');
  field.style.position = 'fixed';
  field.style.opacity = '0';
  doc.body.appendChild(field);
  field.select();
  try {
    return doc.execCommand('copy');
  } catch {
    return false;
  } finally {
    field.remove();
  }
}

/**
 * Copies an agent ID with the first way that works and tells the user: the copied text, or the ID
 * to copy by hand for 15 s when every way failed.
 */
export async function copy_agent_id(
  text: string | null,
  ways: readonly (() => Promise<unknown>)[],
  tell: { readonly success: (title: string, description: string) => void; readonly shown: (title: string, description: string) => void; readonly missing: (title: string) => void },
): Promise<void> {
  if (text === null) {
    tell.missing(NO_AGENT_ID);
    return;
  }
  for (const way of ways) {
    try {
      if ((await way()) !== false) {
        tell.success(AGENT_ID_COPIED, text);
        return;
      }
    } catch {
      // This way of copying is refused here; the next one is tried.
    }
  }
  tell.shown(AGENT_ID_SHOWN, text);
}
