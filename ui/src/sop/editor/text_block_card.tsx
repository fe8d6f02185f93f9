import { guide_limits } from '../../common/guide/guide_limits';
import { BlockControls, type BlockCardProps } from './block_controls';
import { EditableText } from './editable_text';

/** A paragraph between the steps, with its inline markup, edited in place. */
export function TextBlockCard({ block, place, change }: BlockCardProps<'text'>) {
  return (
    <li className="flex items-start gap-3 px-5 py-1" data-block-id={block.id} data-block-kind="text">
      <div className="min-w-0 flex-1">
        <EditableText
          value={block.text}
          label="Text"
          lines="multiple"
          maxLength={guide_limits.textBlock}
          title="Click to edit (use **double asterisks** for bold)"
          className="whitespace-pre-wrap text-base text-fg"
          onCommit={(text) => change({ text })}
        />
      </div>
      <BlockControls place={place} removeLabel="Delete text" />
    </li>
  );
}
