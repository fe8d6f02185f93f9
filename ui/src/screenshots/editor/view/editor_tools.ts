export type ToolId =
  | 'select'
  | 'rect'
  | 'ellipse'
  | 'line'
  | 'arrow'
  | 'pen'
  | 'text'
  | 'strike'
  | 'highlight'
  | 'pixelate'
  | 'blur'
  | 'spotlight'
  | 'step';

export interface ToolInfo {
  readonly id: ToolId;
  readonly label: string;
  readonly key: string;
}

/** The tools in toolbar order, each with its key. */
export const TOOLS: readonly ToolInfo[] = [
  { id: 'select', label: 'Select', key: 'V' },
  { id: 'rect', label: 'Rectangle', key: 'R' },
  { id: 'ellipse', label: 'Ellipse', key: 'O' },
  { id: 'line', label: 'Line', key: 'L' },
  { id: 'arrow', label: 'Arrow', key: 'A' },
  { id: 'pen', label: 'Pen', key: 'P' },
  { id: 'text', label: 'Text', key: 'T' },
  { id: 'strike', label: 'Strike-through', key: 'K' },
  { id: 'highlight', label: 'Highlight text', key: 'H' },
  { id: 'pixelate', label: 'Pixelate', key: 'X' },
  { id: 'blur', label: 'Blur', key: 'B' },
  { id: 'spotlight', label: 'Spotlight', key: 'F' },
  { id: 'step', label: 'Outline steps', key: 'N' },
];

export function tool_for_key(key: string): ToolId | null {
  const upper = key.toUpperCase();
  return TOOLS.find((tool) => tool.key === upper)?.id ?? null;
}

/** The tool whose options a markup of this kind shows; a redaction counts as its mode's tool. */
export function tool_of_annotation(annotation: { readonly kind: string; readonly mode?: string }): ToolId {
  if (annotation.kind === 'redact') return annotation.mode === 'blur' ? 'blur' : 'pixelate';
  return annotation.kind as ToolId;
}
