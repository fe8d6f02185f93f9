import { TriangleAlert } from 'lucide-react';
import type { ReactNode } from 'react';
import type { ProjectEntry } from '../common/project/project_entry';
import { Button } from '../common/ui/button';
import { Spinner } from '../common/ui/spinner';
import { Tooltip } from '../common/ui/tooltip';
import { TranscriptionProgressBar } from './transcription_progress_bar';
import { download_note, engine_label, language_name, transcription_stage_text } from './transcription_model';
import { useLocalTranscription } from './use_local_transcription';
import { PLACES } from '../common/platform_names';
import { user_locale } from '../common/user_locale';
import type { TranscriptView } from '../edit_model/transcript/transcript_view';

/** What the pane shows of a finished transcript under its status, given the transcript and a way to make it again. */
export type TranscriptWords = (source: { readonly view: TranscriptView; readonly retranscribe: () => Promise<boolean> }) => ReactNode;

export interface TranscriptStatusBlockProps {
  readonly project: ProjectEntry;
  readonly durationMs: number;
  readonly words?: TranscriptWords | undefined;
}

/**
 * The transcript pane: its status (running with Stop, failed with Retry, none yet, or what made
 * it), then the words of a finished transcript, an earlier one included while a new one runs.
 */
export function TranscriptStatusBlock({ project: opened, durationMs, words }: TranscriptStatusBlockProps) {
  const transcription = useLocalTranscription(opened, durationMs);
  const status = <TranscriptStatus transcription={transcription} />;
  if (words === undefined || transcription.view.status !== 'done') return status;
  return (
    <>
      {status}
      {words({ view: transcription.view, retranscribe: transcription.start })}
    </>
  );
}

function TranscriptStatus({ transcription }: { readonly transcription: ReturnType<typeof useLocalTranscription> }) {
  const { project, file, event, models, modelId, busy } = transcription;
  const model = models.find((entry) => entry.id === modelId);
  const state = project.transcript;

  if (file === undefined) {
    return (
      <div className="flex min-h-24 items-center justify-center" data-transcript-status="loading">
        <Spinner label="Reading the transcript…" />
      </div>
    );
  }
  if (state?.status === 'pending' || busy) {
    return (
      <div className="flex flex-col gap-2.5 rounded-lg border border-line bg-surface-sunken p-3" data-transcript-status="running">
        <div className="flex items-center gap-2">
          <Spinner size="sm" />
          <span className="min-w-0 flex-1 text-sm text-fg" data-stage-text="">
            {transcription_stage_text(event)}
          </span>
          <Button size="xs" variant="outline" onClick={transcription.stop}>
            Stop
          </Button>
        </div>
        <TranscriptionProgressBar event={event} />
      </div>
    );
  }
  if (state?.status === 'error') {
    return (
      <div className="flex flex-col gap-2.5 rounded-lg bg-danger-soft p-3 text-danger-soft-fg" data-transcript-status="error">
        <div className="flex items-start gap-2">
          <TriangleAlert className="mt-0.5 size-4 shrink-0" aria-hidden />
          <p className="text-xs leading-5">{state.error !== null && state.error !== '' ? state.error : 'Transcription could not be completed.'}</p>
        </div>
        <Button size="xs" variant="outline" className="self-start" onClick={() => void transcription.start()}>
          Retry transcription
        </Button>
      </div>
    );
  }
  if (file === null) {
    return (
      <div className="flex flex-col gap-3 rounded-lg border border-dashed border-line-strong p-3" data-transcript-status="none">
        <p className="text-xs leading-5 text-fg-muted">
          Transcribe this video on {PLACES.your_computer}, then delete words to cut them from the video. Nothing is uploaded.
          {download_note(model)}
        </p>
        <Button size="sm" variant="primary" className="self-start" onClick={() => void transcription.start()}>
          Transcribe
        </Button>
      </div>
    );
  }
  const line = [engine_label(file.engine, models), ...(file.language !== null ? [language_name(file.language, user_locale())] : [])].filter((part) => part !== '').join(' · ');
  return (
    <div className="flex flex-wrap items-center gap-x-2 gap-y-1 text-xs text-fg-subtle" data-transcript-status="done">
      <span>
        {line}
        {file.wordTiming === 'estimated' ? ' · estimated word times' : ''}
      </span>
      <Tooltip content={`Transcribe again with the ${model?.label ?? 'selected'} model.${download_note(model)}`}>
        <button type="button" className="font-medium text-primary hover:underline" onClick={() => void transcription.start()}>
          Transcribe again
        </button>
      </Tooltip>
    </div>
  );
}
