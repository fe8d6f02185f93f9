import { video_page_path } from '../../common/cloud/web_address';
import type { ProjectEntry } from '../../common/project/project_entry';
import { FORMAT_PRESET_IDS, FORMAT_PRESETS, type FormatPresetId } from '../../edit_model/look/format_presets';

/** The file type of a recording's source file, from its extension. */
export function source_mime_type(name: string): string {
  const lower = name.toLowerCase();
  if (lower.endsWith('.webm')) return 'video/webm';
  if (lower.endsWith('.mov')) return 'video/quicktime';
  return 'video/mp4';
}

/** The line under "Download video": what the downloaded file is. */
export function download_hint(name: string | null): string {
  return name !== null && source_mime_type(name) === 'video/mp4' ? 'MP4, original quality' : 'Original quality';
}

export type TurnIntoId = 'bug-report' | 'article-draft' | 'gif' | 'template-save' | 'template-apply' | 'templates' | FormatPresetId;

export interface TurnIntoEntry {
  readonly id: TurnIntoId;
  readonly label: string;
  readonly description: string;
  /** Why the entry cannot be used now; null when it can. */
  readonly unavailable: string | null;
}

export const NEEDS_CLOUD_COPY = 'Share this recording to Vantorix first';

export const is_format_entry = (id: TurnIntoId): id is FormatPresetId => (FORMAT_PRESET_IDS as readonly string[]).includes(id);

const TEMPLATE_ENTRIES: readonly TurnIntoEntry[] = [
  { id: 'template-save', label: 'Save look as template…', description: 'Aspect, captions, text looks, transitions, stickers', unavailable: null },
  { id: 'template-apply', label: 'Apply a template…', description: 'A new version in a saved look', unavailable: null },
];

/**
 * The "Turn into" menu: the social formats first (with them on), each a new version, then the
 * look templates, or one disabled "Templates" entry saying why they cannot be used
 * (`templatesUnavailable`). Reports and article drafts are made by the web application from the
 * recording's cloud copy, so they need one; a GIF is made here from the edit.
 */
export function turn_into_entries(project: Pick<ProjectEntry, 'cloud'>, socialFormats = false, templatesUnavailable: string | null = null): readonly TurnIntoEntry[] {
  const cloud = project.cloud === null ? NEEDS_CLOUD_COPY : null;
  const formats = socialFormats
    ? FORMAT_PRESET_IDS.map((id) => ({ id, label: FORMAT_PRESETS[id].action, description: `${FORMAT_PRESETS[id].description} · a new version with animated captions`, unavailable: null }))
    : [];
  const templates = !socialFormats ? [] : templatesUnavailable === null ? TEMPLATE_ENTRIES : [{ id: 'templates' as const, label: 'Templates', description: '', unavailable: templatesUnavailable }];
  return [
    ...formats,
    ...templates,
    { id: 'bug-report', label: 'Bug report', description: 'Steps, expected and actual behaviour from this recording', unavailable: cloud },
    { id: 'article-draft', label: 'Article draft', description: 'A documentation article from this walkthrough', unavailable: cloud },
    { id: 'gif', label: 'GIF', description: 'An animated GIF of the edit or a part of it', unavailable: null },
  ];
}

/** The web application's page where an entry that needs the cloud copy continues. */
export function turn_into_web_path(id: 'bug-report' | 'article-draft', videoId: string): string {
  return id === 'article-draft' ? `/docs?video=${encodeURIComponent(videoId)}` : video_page_path(videoId);
}
