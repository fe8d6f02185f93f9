import { CALLOUT_TONE_WORDS, callout_heading } from '../../common/guide/guide_callout';
import { guide_limits } from '../../common/guide/guide_limits';
import type { CalloutTone } from '../../common/guide/guide_types';
import { cn } from '../../common/ui/cn';
import { Select } from '../../common/ui/select';
import { BlockControls, type BlockCardProps } from './block_controls';
import { EditableText } from './editable_text';

const TONE_LOOKS: Readonly<Record<CalloutTone, string>> = {
  tip: 'border-primary bg-primary-soft',
  note: 'border-line-strong bg-surface-sunken',
  warning: 'border-warning bg-warning-soft',
  danger: 'border-danger bg-danger-soft',
  success: 'border-success-soft-fg bg-success-soft',
};
const TONE_OPTIONS = (Object.keys(CALLOUT_TONE_WORDS) as CalloutTone[]).map((tone) => ({ value: tone, label: CALLOUT_TONE_WORDS[tone] }));
const is_tone = (value: string): value is CalloutTone => value in CALLOUT_TONE_WORDS;

/**
 * A callout between the steps, drawn as the exports draw it: its heading (its title, else its
 * tone's word), then its text; the tone, the title and the text are edited in place.
 */
export function CalloutCard({ block, place, change }: BlockCardProps<'callout'>) {
  return (
    <li className={cn('flex items-start gap-3 rounded-xl border border-l-4 px-5 py-3', TONE_LOOKS[block.tone])} data-callout-id={block.id} data-tone={block.tone}>
      <div className="flex min-w-0 flex-1 flex-col gap-1" data-callout-content>
        <EditableText
          value={block.title ?? ''}
          label="Callout title"
          title="Click to edit the title (without one, the tone names the callout)"
          placeholder={CALLOUT_TONE_WORDS[block.tone]}
          maxLength={guide_limits.calloutTitle}
          className="text-base font-semibold text-fg"
          onCommit={(title) => change({ title })}
        >
          {callout_heading(block)}
        </EditableText>
        <EditableText
          value={block.text}
          label="Callout text"
          lines="multiple"
          placeholder="Add the callout's text"
          maxLength={guide_limits.calloutText}
          className="whitespace-pre-wrap text-base text-fg"
          onCommit={(text) => change({ text })}
        />
      </div>
      <BlockControls place={place} removeLabel="Delete callout">
        <Select
          aria-label="Callout tone"
          options={TONE_OPTIONS}
          value={block.tone}
          className="h-7 w-32 text-xs"
          onValueChange={(tone) => {
            if (is_tone(tone)) change({ tone });
          }}
        />
      </BlockControls>
    </li>
  );
}
