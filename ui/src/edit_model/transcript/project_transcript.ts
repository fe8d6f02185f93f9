import type { ProjectEntry } from '../../common/project/project_entry';
import { read_transcript_file, type TimedText, type TranscriptFile, transcript_view_of, type TranscriptView } from './transcript_view';

/** Where a project's transcript file is read from: the core's answer, or a failure when there is none. */
export interface TranscriptHost {
  transcript(projectId: string): Promise<unknown>;
}

/** A project's transcript with its timed words. */
export interface ProjectTranscript {
  readonly file: TranscriptFile | null;
  readonly view: TranscriptView;
  /** The timed words of a done transcript; null when there are none. */
  readonly words: readonly TimedText[] | null;
  readonly wordTiming: 'none' | 'word' | 'estimated';
}

/** The transcript of `project` for a recording of `durationMs`; a file the host cannot give counts as none. */
export async function read_project_transcript(host: TranscriptHost, project: ProjectEntry, durationMs: number): Promise<ProjectTranscript> {
  let file: TranscriptFile | null = null;
  try {
    file = read_transcript_file(await host.transcript(project.id));
  } catch {
    // No transcript file yet is the usual case; the view then says "none", "pending" or "error".
  }
  const view = transcript_view_of(project, file, durationMs);
  if (view.status !== 'done') return { file, view, words: null, wordTiming: 'none' };
  const words = view.words !== null && view.words.length > 0 ? view.words : null;
  return { file, view, words, wordTiming: words !== null ? 'word' : 'estimated' };
}
