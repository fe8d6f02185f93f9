import { Fragment } from 'react';
import { type InlineNode, parse_inline_markup } from '../../common/guide/inline_markup';

function Node({ node }: { readonly node: InlineNode }) {
  switch (node.kind) {
    case 'text':
      return <>{node.text}</>;
    case 'code':
      return <code className="rounded bg-surface-sunken px-1 font-mono text-[0.9em]">{node.text}</code>;
    case 'strong':
      return <strong className="font-semibold">{node.children.map((child, i) => <Node key={i} node={child} />)}</strong>;
    case 'em':
      return <em>{node.children.map((child, i) => <Node key={i} node={child} />)}</em>;
    case 'link':
      // Shown, not followed: a step text is edited here, and a click on it opens the field.
      return <span className="text-primary underline">{node.children.map((child, i) => <Node key={i} node={child} />)}</span>;
  }
}

/** A guide text with its inline markup drawn (bold, italics, code, links). */
export function InlineText({ text }: { readonly text: string }) {
  return (
    <>
      {parse_inline_markup(text).map((node, i) => (
        <Fragment key={i}>
          <Node node={node} />
        </Fragment>
      ))}
    </>
  );
}
