import { ArrowDown, ArrowUp, EyeOff, PenLine, RotateCcw, ScanText, Trash2, Undo2, X } from 'lucide-react';
import { type KeyboardEvent, useState } from 'react';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Input, Textarea } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import type { RedactionSuggestion, StepBlock } from '../../common/guide/guide_types';
import { InlineText } from './inline_text';
import { applied_blurs, BLUR_KIND_LABELS } from '../../common/guide/step_blurs';
import { StepScreenshot } from './step_screenshot';

export interface StepCardActions {
  readonly commitText: (text: string) => void;
  readonly useCapturedText: () => void;
  readonly commitDescription: (text: string) => void;
  readonly move: (by: -1 | 1) => void;
  readonly remove: () => void;
  readonly blur: (suggestions: readonly RedactionSuggestion[]) => void;
  readonly dismiss: (suggestion: RedactionSuggestion) => void;
  readonly undoBlur: (markId: string) => void;
  readonly annotate: () => void;
  readonly findPrivateText: () => void;
}

export interface StepCardProps {
  readonly step: StepBlock;
  readonly number: number;
  readonly isFirst: boolean;
  readonly isLast: boolean;
  readonly busy: boolean;
  readonly imageAddress: string | null;
  readonly actions: StepCardActions;
}

function StepText({ step, number, onCommit }: { readonly step: StepBlock; readonly number: number; readonly onCommit: (text: string) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  if (draft === null) {
    return (
      <button type="button" title="Click to edit (use **double asterisks** for bold)" className="w-full text-left text-base text-fg hover:bg-surface-hover rounded px-1 -mx-1" onClick={() => setDraft(step.text)}>
        <InlineText text={step.text} />
      </button>
    );
  }
  const commit = () => {
    onCommit(draft);
    setDraft(null);
  };
  const keys = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') commit();
    if (event.key === 'Escape') setDraft(null);
  };
  return <Input autoFocus aria-label={`Step ${number} text`} value={draft} onChange={(e) => setDraft(e.target.value)} onBlur={commit} onKeyDown={keys} />;
}

function StepDescription({ step, number, onCommit }: { readonly step: StepBlock; readonly number: number; readonly onCommit: (text: string) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  if (draft === null) {
    return step.description === undefined ? (
      <button type="button" className="self-start text-left text-sm text-fg-subtle hover:text-fg" onClick={() => setDraft('')}>
        Add a description
      </button>
    ) : (
      <button type="button" title="Click to edit" className="w-full whitespace-pre-wrap text-left text-sm text-fg-muted" onClick={() => setDraft(step.description ?? '')}>
        {step.description}
      </button>
    );
  }
  const commit = () => {
    onCommit(draft);
    setDraft(null);
  };
  const keys = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.metaKey || event.ctrlKey)) commit();
    if (event.key === 'Escape') setDraft(null);
  };
  return (
    <Textarea autoFocus rows={3} maxLength={2000} aria-label={`Step ${number} description`} placeholder="Add a description" value={draft} onChange={(e) => setDraft(e.target.value)} onBlur={commit} onKeyDown={keys} />
  );
}

function BlurChips({ step, busy, actions }: { readonly step: StepBlock; readonly busy: boolean; readonly actions: StepCardActions }) {
  const image = step.image;
  if (image === undefined) return null;
  const suggestions = image.suggestedRedactions ?? [];
  const blurs = applied_blurs(image);
  if (suggestions.length === 0 && blurs.length === 0) return null;
  return (
    <div className="flex flex-wrap items-center gap-2">
      {suggestions.map((s) => (
        <span key={s.id} className="inline-flex items-center rounded-md border border-warning/50 bg-warning-soft text-warning-soft-fg">
          <button type="button" disabled={busy} title="Blur it in the screenshot" className="inline-flex items-center gap-1 px-2 py-1 text-xs font-medium disabled:opacity-50" onClick={() => actions.blur([s])}>
            <EyeOff className="size-3.5" /> Blur {BLUR_KIND_LABELS[s.kind].toLowerCase()}
          </button>
          <button type="button" disabled={busy} aria-label="Dismiss suggestion" className="px-1.5 py-1 disabled:opacity-50" onClick={() => actions.dismiss(s)}>
            <X className="size-3.5" />
          </button>
        </span>
      ))}
      {suggestions.length >= 2 && (
        <Button size="xs" variant="secondary" disabled={busy} onClick={() => actions.blur(suggestions)}>
          Blur all
        </Button>
      )}
      {blurs.map((markId, i) => (
        <span key={markId} className="inline-flex items-center gap-1">
          <Badge>
            <EyeOff className="size-3.5" /> Blurred{blurs.length > 1 ? ` ${i + 1}` : ''}
          </Badge>
          <Button size="xs" variant="ghost" disabled={busy} title="Remove this blur" onClick={() => actions.undoBlur(markId)}>
            <Undo2 /> Undo
          </Button>
        </span>
      ))}
      {busy && <Spinner size="sm" label="Updating the screenshot" />}
    </div>
  );
}

/** One step of the guide: its context, text, order, description, screenshot and blurs. */
export function StepCard({ step, number, isFirst, isLast, busy, imageAddress, actions }: StepCardProps) {
  const context = [step.target?.app, step.target?.windowTitle].filter((part): part is string => part !== undefined && part !== '').join(' · ');
  return (
    <li className="flex gap-4 rounded-xl border border-line bg-surface p-5 shadow-xs" data-step-id={step.id}>
      <div className="flex size-8 shrink-0 items-center justify-center rounded-full bg-primary text-sm font-semibold text-primary-fg">{number}</div>
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        {context !== '' && <p className="truncate text-xs text-fg-subtle">{context}</p>}
        <div className="flex items-start gap-2">
          <div className="min-w-0 flex-1">
            <StepText step={step} number={number} onCommit={actions.commitText} />
          </div>
          <div className="flex shrink-0 items-center gap-1">
            <Button size="icon-xs" variant="ghost" aria-label="Move up" title="Move up" disabled={isFirst} onClick={() => actions.move(-1)}>
              <ArrowUp />
            </Button>
            <Button size="icon-xs" variant="ghost" aria-label="Move down" title="Move down" disabled={isLast} onClick={() => actions.move(1)}>
              <ArrowDown />
            </Button>
            <Button size="icon-xs" variant="ghost" aria-label="Delete step" title="Delete step" onClick={actions.remove}>
              <Trash2 />
            </Button>
          </div>
        </div>
        {step.textEdited === true && step.action !== undefined && (
          <Button size="xs" variant="ghost" className="self-start" onClick={actions.useCapturedText}>
            <RotateCcw /> Use the captured text
          </Button>
        )}
        <StepDescription step={step} number={number} onCommit={actions.commitDescription} />
        {step.image !== undefined && (
          <>
            <StepScreenshot image={step.image} address={imageAddress} target={step.target?.rect} onOpen={actions.annotate} />
            <div className="flex flex-wrap items-center justify-between gap-2">
              <BlurChips step={step} busy={busy} actions={actions} />
              <div className="ml-auto flex items-center gap-2">
                <Button size="xs" variant="ghost" disabled={busy} title="Read the screenshot's text and suggest what to blur" onClick={actions.findPrivateText}>
                  <ScanText /> Find private text
                </Button>
                <Button size="xs" variant="outline" disabled={busy} onClick={actions.annotate}>
                  <PenLine /> Annotate, blur or crop
                </Button>
              </div>
            </div>
          </>
        )}
      </div>
    </li>
  );
}
