import { PenLine, RotateCcw, ScanText } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { guide_limits } from '../../common/guide/guide_limits';
import type { StepBlock } from '../../common/guide/guide_types';
import { type BlurActions, BlurChips } from './blur_chips';
import { BlockControls, type BlockPlace } from './block_controls';
import { EditableText } from './editable_text';
import { StepScreenshot } from './step_screenshot';

export interface StepCardActions extends BlurActions {
  readonly commitText: (text: string) => void;
  readonly useCapturedText: () => void;
  readonly commitDescription: (text: string) => void;
  readonly annotate: () => void;
  readonly findPrivateText: () => void;
}

export interface StepCardProps {
  readonly step: StepBlock;
  readonly number: number;
  readonly place: BlockPlace;
  readonly busy: boolean;
  readonly imageAddress: string | null;
  readonly actions: StepCardActions;
}

/** One step of the guide: its context, text, order, description, screenshot and blurs. */
export function StepCard({ step, number, place, busy, imageAddress, actions }: StepCardProps) {
  const context = [step.target?.app, step.target?.windowTitle].filter((part): part is string => part !== undefined && part !== '').join(' · ');
  return (
    <li className="flex gap-4 rounded-xl border border-line bg-surface p-5 shadow-xs" data-step-id={step.id}>
      <div className="flex size-8 shrink-0 items-center justify-center rounded-full bg-primary text-sm font-semibold text-primary-fg">{number}</div>
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        {context !== '' && <p className="truncate text-xs text-fg-subtle">{context}</p>}
        <div className="flex items-start gap-2">
          <div className="min-w-0 flex-1">
            <EditableText
              value={step.text}
              label={`Step ${number} text`}
              title="Click to edit (use **double asterisks** for bold)"
              placeholder="Add an instruction"
              className="text-base text-fg"
              onCommit={actions.commitText}
            />
          </div>
          <BlockControls place={place} removeLabel="Delete step" />
        </div>
        {step.textEdited === true && step.action !== undefined && (
          <Button size="xs" variant="ghost" className="self-start" onClick={actions.useCapturedText}>
            <RotateCcw /> Use the captured text
          </Button>
        )}
        <EditableText
          value={step.description ?? ''}
          label={`Step ${number} description`}
          lines="multiple"
          maxLength={guide_limits.stepDescription}
          placeholder="Add a description"
          className="whitespace-pre-wrap text-sm text-fg-muted"
          onCommit={actions.commitDescription}
        />
        {step.image !== undefined && (
          <>
            <StepScreenshot image={step.image} address={imageAddress} target={step.target?.rect} onOpen={actions.annotate} />
            <div className="flex flex-wrap items-center justify-between gap-2">
              <BlurChips image={step.image} busy={busy} actions={actions} />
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
