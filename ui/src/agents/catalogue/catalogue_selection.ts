import type { MediaHost } from '../hosts/cloud_hosts';
import type { ToolRecord } from './tool_record';
import { create_tool_registry, type ToolRegistry } from './tool_registry';

export const AVAILABILITY_MS = 60_000;

const GIF_SEARCH = 'media_search_gifs';
const VOICEOVER = new Set(['voiceover_list_voices', 'voiceover_generate', 'voiceover_status', 'voiceover_regenerate_line']);

type MediaChecks = Pick<MediaHost, 'call' | 'signedIn' | 'siteHasMedia'> & Partial<Pick<MediaHost, 'siteHasVoiceover'>>;

/** GIF search needs a signed-in account, the media shelf and a site that has a GIPHY key; any failure is off. */
export async function gif_search_enabled(media: MediaChecks): Promise<boolean> {
  try {
    if (!(await media.signedIn()) || !(await media.siteHasMedia())) return false;
    const reply = (await media.call('gifStatus', {})) as { ok?: unknown; value?: { enabled?: unknown } } | null;
    return reply?.ok === true && reply.value?.enabled === true;
  } catch {
    return false;
  }
}

async function voiceover_enabled(media: MediaChecks): Promise<boolean> {
  if (media.siteHasVoiceover === undefined) return true;
  try {
    return await media.siteHasVoiceover();
  } catch {
    return false;
  }
}

interface Remembered {
  readonly value: Promise<boolean>;
  readonly at: number;
}

/**
 * Chooses the registry for this moment from four built once: with or without GIF search and with
 * or without voiceover. The two answers are remembered for 60 s per media host, so listing and
 * calling tools do not ask the site every time. One per library window.
 */
export class CatalogueSelector<Backend> {
  private readonly registries: { readonly all: ToolRegistry<Backend>; readonly noGifs: ToolRegistry<Backend>; readonly noVoice: ToolRegistry<Backend>; readonly neither: ToolRegistry<Backend> };
  private readonly answers = new WeakMap<object, { gifs?: Remembered; voice?: Remembered }>();

  constructor(
    tools: readonly ToolRecord<Backend>[],
    private readonly now: () => number = Date.now,
  ) {
    const without = (left_out: (name: string) => boolean) => create_tool_registry(tools.filter((tool) => !left_out(tool.name)));
    this.registries = {
      all: create_tool_registry(tools),
      noGifs: without((name) => name === GIF_SEARCH),
      noVoice: without((name) => VOICEOVER.has(name)),
      neither: without((name) => name === GIF_SEARCH || VOICEOVER.has(name)),
    };
  }

  async select_catalogue(media: MediaChecks | null): Promise<ToolRegistry<Backend>> {
    const [gifs, voice] = media === null ? [true, true] : await Promise.all([this.remember(media, 'gifs', gif_search_enabled), this.remember(media, 'voice', voiceover_enabled)]);
    if (gifs && voice) return this.registries.all;
    if (gifs) return this.registries.noVoice;
    if (voice) return this.registries.noGifs;
    return this.registries.neither;
  }

  private remember(media: MediaChecks, key: 'gifs' | 'voice', ask: (media: MediaChecks) => Promise<boolean>): Promise<boolean> {
    const kept = this.answers.get(media) ?? {};
    this.answers.set(media, kept);
    const known = kept[key];
    const now = this.now();
    if (known !== undefined && now - known.at < AVAILABILITY_MS) return known.value;
    const value = ask(media);
    kept[key] = { value, at: now };
    return value;
  }
}
