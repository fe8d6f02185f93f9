import type { ProjectEntry } from '../../common/project/project_entry';
import { read_transcript_file, type TimedText, type TranscriptFile, transcript_view_of, type TranscriptView } from '../../edit_model/transcript/transcript_view';
import type { LibraryHost } from '../hosts/library_host';

/** A project's transcript as the agent tools read it. */
export interface AgentTranscript {
  readonly file: TranscriptFile | null;
  readonly view: TranscriptView;
  /** The timed words of a done transcript; null when there are none. */
  readonly words: readonly TimedText[] | null;
  readonly wordTiming: 'none' | 'word' | 'estimated';
}

/** The transcript of `project` for a recording of `durationMs`; a file the host cannot give counts as none. */
export async function agent_transcript(host: Pick<LibraryHost, 'transcript'>, project: ProjectEntry, durationMs: number): Promise<AgentTranscript> {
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
