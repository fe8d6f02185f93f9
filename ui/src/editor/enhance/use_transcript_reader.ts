import { useCallback } from 'react';
import { useWindowServices } from '../../desktop/window_context';
import type { TranscriptSegment } from '../../edit_model/captions/transcript_cues';
import { read_transcript_file } from '../../edit_model/transcript/transcript_view';

/** Reads the recording's transcript afresh: its segments with words in them, none without a transcript. */
export function useTranscriptReader(projectId: string) {
  const { desktop_api } = useWindowServices();
  return useCallback(async (): Promise<readonly TranscriptSegment[]> => {
    // A recording without a transcript answers with an error: it simply has no segments.
    const file = read_transcript_file(await desktop_api.getTranscript(projectId).catch(() => null));
    return file?.segments.filter((segment) => segment.text.trim() !== '') ?? [];
  }, [desktop_api, projectId]);
}
