import { Info, TriangleAlert } from 'lucide-react';
import { type ReactNode, useEffect, useState } from 'react';
import { Button } from '../../common/ui/button';
import type { TranscriptView } from '../../edit_model/transcript/transcript_view';
import { cleanup_candidates, remove_candidates } from '../../edit_model/transcript/word_editing';
import { new_item_id } from '../actions/new_items';
import { apply_cut_change } from './cut_changes';
import { SegmentList } from './segment_list';
import { TranscriptCleanup } from './transcript_cleanup';
import { TranscriptEditor, type TranscriptEditorProps } from './transcript_editor';
import { earlier_transcript, ESTIMATED_TIMINGS, removed_text, RETRANSCRIBE, RETRANSCRIBE_FAILED, RETRANSCRIBING } from './transcript_texts';

/** What the transcription side gives the transcript tool: the transcript and a way to make it again. */
export interface TranscriptSource {
  readonly view: TranscriptView;
  /** Starts a new transcription; answers whether it started. */
  readonly retranscribe: () => Promise<boolean>;
}

export interface TranscriptToolProps extends Omit<TranscriptEditorProps, 'words' | 'segments'> {
  readonly source: TranscriptSource;
  /** The word editor; without it the plain transcript. */
  readonly editing: boolean;
  readonly requestEnvelope: () => void;
}

function Notice({ tone, children }: { readonly tone: 'info' | 'warning'; readonly children: ReactNode }) {
  const Icon = tone === 'warning' ? TriangleAlert : Info;
  return (
    <div className={`flex items-start gap-2 rounded-lg p-3 text-xs leading-5 ${tone === 'warning' ? 'bg-warning-soft text-warning-soft-fg' : 'bg-primary-soft text-primary-soft-fg'}`} data-transcript-notice={tone}>
      <Icon className="mt-0.5 size-4 shrink-0" aria-hidden />
      <div className="flex flex-col gap-2">{children}</div>
    </div>
  );
}

/** The Transcript tool under the transcription status: the word editor, or the transcript to read. */
export function TranscriptTool({ source, editing, requestEnvelope, ...props }: TranscriptToolProps) {
  const { view } = source;
  const [restart, setRestart] = useState<'idle' | 'started' | 'failed'>('idle');
  // Cut edges and pause detection both read the recording's audio: start reading it with the tool.
  useEffect(() => {
    if (editing && view.status === 'done') requestEnvelope();
  }, [editing, view.status, requestEnvelope]);
  if (view.status !== 'done') return null;
  if (!editing) return <SegmentList segments={view.segments} playheadMs={props.playheadMs} seek={props.seek} />;

  const retranscribe = () => {
    setRestart('started');
    void source.retranscribe().then((started) => setRestart(started ? 'started' : 'failed'));
  };
  const earlier = view.failure !== null && <Notice tone="warning">{earlier_transcript(view.failure)}</Notice>;
  if (view.words !== null) {
    return (
      <>
        {earlier}
        <TranscriptEditor words={view.words} segments={view.segments} {...props} />
      </>
    );
  }
  const { editState, durationMs, update, envelope } = props;
  return (
    <>
      {earlier}
      <Notice tone="info">
        <p>{ESTIMATED_TIMINGS}</p>
        {restart === 'idle' ? (
          <Button size="xs" variant="outline" className="self-start" onClick={retranscribe}>
            {RETRANSCRIBE}
          </Button>
        ) : (
          <p className="font-medium">{restart === 'started' ? RETRANSCRIBING : RETRANSCRIBE_FAILED}</p>
        )}
      </Notice>
      <SegmentList segments={view.segments} playheadMs={props.playheadMs} seek={props.seek} />
      <TranscriptCleanup
        hasWordTimings={false}
        find={(options) => {
          const context = { durationMs, trim: editState.trim };
          return cleanup_candidates(null, [], editState.cuts, envelope.status === 'ready' ? envelope.envelope : null, context, options);
        }}
        remove={(candidates) => apply_cut_change(update, remove_candidates(editState.cuts, candidates, () => new_item_id('cut')), removed_text(candidates.length))}
      />
    </>
  );
}
