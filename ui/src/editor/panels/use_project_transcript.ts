import { useEffect, useState } from 'react';
import type { ProjectEntry } from '../../common/project/project_entry';
import { useWindowServices } from '../../desktop/window_context';
import { read_transcript_file, transcript_view_of, type TranscriptView } from '../../edit_model/transcript/transcript_view';

/** The recording's finished transcript, read once for the panels that match or follow its words; null until then or without one. */
export function useProjectTranscript(project: ProjectEntry, durationMs: number): TranscriptView | null {
  const { desktop_api } = useWindowServices();
  const [view, setView] = useState<TranscriptView | null>(null);
  const id = project.id;
  useEffect(() => {
    let live = true;
    desktop_api.getTranscript(id).then(
      (reply) => {
        const read = transcript_view_of(project, read_transcript_file(reply), durationMs);
        if (live && read.status === 'done') setView(read);
      },
      // A recording without a transcript answers with an error: the panels then go without words.
      () => undefined,
    );
    return () => {
      live = false;
    };
    // The transcript belongs to the recording, not to the editor's copies of its record.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [id, desktop_api]);
  return view;
}
