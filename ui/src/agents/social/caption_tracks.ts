// A project's caption track as the social tools read and make it.
import { normalize_caption_cues, type Cue } from '../../edit_model/captions/caption_cues';
import { cues_from_transcript } from '../../edit_model/captions/transcript_cues';
import { normalize_caption_style, type CaptionStyle } from '../../edit_model/look/caption_style';
import { is_record } from '../../edit_model/state/edit_values';
import type { ProjectEntry } from '../../common/project/project_entry';
import type { LibraryHost } from '../hosts/library_host';
import { agent_transcript } from '../tools/agent_transcript';

export interface CaptionTrack {
  readonly language: string;
  readonly revision: number;
  readonly cues: readonly Cue[];
  readonly style: CaptionStyle;
}

type TrackHost = Pick<LibraryHost, 'captionTrack' | 'saveCaptionTrack' | 'transcript'>;

/** The project's caption track when it has cues; a track that cannot be read counts as none. */
export async function read_caption_track(host: TrackHost, project: ProjectEntry, durationMs: number): Promise<CaptionTrack | null> {
  let stored: unknown = null;
  try {
    stored = await host.captionTrack(project.id);
  } catch {
    // No track file yet is the usual case.
  }
  if (!is_record(stored)) return null;
  const cues = normalize_caption_cues(stored.cues, durationMs);
  if (cues.length === 0) return null;
  return {
    language: typeof stored.language === 'string' && stored.language !== '' ? stored.language : 'en',
    revision: typeof stored.revision === 'number' && Number.isFinite(stored.revision) ? stored.revision : 1,
    cues,
    style: normalize_caption_style(stored.style),
  };
}

/**
 * The project's track with cues, else one made from its finished transcript (with word timings
 * when there are any) and saved; null when there is neither.
 */
export async function caption_track_from_transcript(
  host: TrackHost,
  project: ProjectEntry,
  durationMs: number,
  style: CaptionStyle | null,
): Promise<{ track: CaptionTrack; created: boolean } | null> {
  const existing = await read_caption_track(host, project, durationMs);
  if (existing !== null) return { track: existing, created: false };
  const transcript = await agent_transcript(host, project, durationMs);
  if (transcript.view.status !== 'done' || transcript.view.segments.length === 0) return null;
  const words = (transcript.words ?? []).map((word) => ({ text: word.text, startMs: word.start, endMs: word.end }));
  const cues = cues_from_transcript(transcript.view.segments, durationMs, words).slice(0, 2000);
  if (cues.length === 0) return null;
  const track: CaptionTrack = { language: 'en', revision: 1, cues, style: style ?? normalize_caption_style(null) };
  await host.saveCaptionTrack(project.id, track);
  return { track, created: true };
}
