import { useEffect, useState } from 'react';
import type { ReactNode } from 'react';
import { CloudGate } from '../../common/cloud/cloud_gate';
import { LoadErrorBoundary } from '../../common/cloud/load_error_boundary';
import type { AudioClip, TranscriptSegment } from '../../common/media/voiceover_lines';
import type { ProjectEntry } from '../../common/project/project_entry';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { read_transcript_file } from '../../edit_model/transcript/transcript_view';
import { VoiceoverDialog } from './voiceover_dialog';
import { VoiceoverPanel } from './voiceover_panel';

const gate = (content: ReactNode) => (
  <CloudGate reason="to make AI voiceovers" compact>
    <LoadErrorBoundary what="AI voiceover">{content}</LoadErrorBoundary>
  </CloudGate>
);

export interface EditorVoiceoverProps {
  readonly project: ProjectEntry;
  readonly durationMs: number;
  readonly playheadMs: () => number;
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly onPlace: (clips: readonly AudioClip[]) => void;
}

/** The editor's AI voiceover: the dialog over the panel, with the recording's transcript read as it opens. */
export function EditorVoiceover({ project, durationMs, playheadMs, open, onOpenChange, onPlace }: EditorVoiceoverProps) {
  const { desktop_api } = useWindowServices();
  const navigate = useNavigate();
  const [segments, setSegments] = useState<readonly TranscriptSegment[]>([]);
  useEffect(() => {
    if (!open) return;
    let live = true;
    desktop_api.getTranscript(project.id).then(
      (reply) => live && setSegments(read_transcript_file(reply)?.segments ?? []),
      // Without a transcript the panel offers the script alone.
      () => live && setSegments([]),
    );
    return () => {
      live = false;
    };
  }, [open, desktop_api, project.id]);
  return (
    <VoiceoverDialog open={open} onOpenChange={onOpenChange} gate={gate}>
      <VoiceoverPanel
        videoId={project.cloud?.videoId ?? null}
        localProjectId={project.id}
        segments={segments}
        onOpenMedia={() => navigate({ name: 'media' })}
        onPlace={(clips) => {
          onPlace(clips);
          onOpenChange(false);
        }}
        playheadMs={playheadMs()}
        durationMs={durationMs}
        onOpenSettings={() => navigate({ name: 'settings', section: 'ai-voice' })}
      />
    </VoiceoverDialog>
  );
}
