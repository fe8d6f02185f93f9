// A project's caption track as the social formats read it, and make it from the transcript.
import type { ProjectEntry } from '../../common/project/project_entry';
import { normalize_caption_style, type CaptionStyle } from '../look/caption_style';
import { is_record } from '../state/edit_values';
import { read_project_transcript, type TranscriptHost } from '../transcript/project_transcript';
import { normalize_caption_cues, type Cue } from './caption_cues';
import { cues_from_transcript } from './transcript_cues';

export interface CaptionTrack {
  readonly language: string;
  readonly revision: number;
  readonly cues: readonly Cue[];
  readonly style: CaptionStyle;
}

/** Where the project's caption track and transcript are read and the track saved. */
export interface CaptionTrackHost extends TranscriptHost {
  captionTrack(projectId: string): Promise<unknown>;
  saveCaptionTrack(projectId: string, track: CaptionTrack): Promise<unknown>;
}

/** The project's caption track when it has cues; a track that cannot be read counts as none. */
export async function read_caption_track(host: CaptionTrackHost, project: ProjectEntry, durationMs: number): Promise<CaptionTrack | null> {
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
  host: CaptionTrackHost,
  project: ProjectEntry,
  durationMs: number,
  style: CaptionStyle | null,
): Promise<{ track: CaptionTrack; created: boolean } | null> {
  const existing = await read_caption_track(host, project, durationMs);
  if (existing !== null) return { track: existing, created: false };
  const transcript = await read_project_transcript(host, project, durationMs);
  if (transcript.view.status !== 'done' || transcript.view.segments.length === 0) return null;
  const words = (transcript.words ?? []).map((word) => ({ text: word.text, startMs: word.start, endMs: word.end }));
  const cues = cues_from_transcript(transcript.view.segments, durationMs, words).slice(0, 2000);
  if (cues.length === 0) return null;
  const track: CaptionTrack = { language: 'en', revision: 1, cues, style: style ?? normalize_caption_style(null) };
  await host.saveCaptionTrack(project.id, track);
  return { track, created: true };
}
