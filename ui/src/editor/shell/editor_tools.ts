import type { SelectionKind } from './editor_document';

/** The editor's tools in rail order, each with its label and the key that opens it. */
export const TOOLS = [
  { id: 'select', label: 'Select', key: 'v' },
  { id: 'cut', label: 'Cut', key: 'c' },
  { id: 'text', label: 'Text', key: 't' },
  { id: 'crop', label: 'Crop', key: 'r' },
  { id: 'zoom', label: 'Zoom', key: 'z' },
  { id: 'screen', label: 'Screen', key: 's' },
  { id: 'camera', label: 'Camera', key: 'w' },
  { id: 'style', label: 'Style', key: 'b' },
  { id: 'audio', label: 'Audio', key: 'a' },
  { id: 'objects', label: 'Objects', key: 'o' },
  { id: 'interactions', label: 'Clicks', key: 'i' },
  { id: 'transcript', label: 'Transcript', key: 'p' },
  { id: 'sop', label: 'SOP', key: 'd' },
  { id: 'enhance', label: 'Enhance', key: 'e' },
  { id: 'settings', label: 'Settings', key: 'g' },
] as const;

export type ToolId = (typeof TOOLS)[number]['id'];

/** The tools that the header opens, not the rail. */
export const HEADER_TOOLS: ReadonlySet<ToolId> = new Set<ToolId>(['settings']);

/** The tool that opening a selection of each kind switches to. */
export const TOOL_OF_SELECTION: Readonly<Record<SelectionKind, ToolId>> = {
  video: 'cut',
  cut: 'cut',
  screen: 'screen',
  camera: 'camera',
  layout: 'camera',
  zoom: 'zoom',
  text: 'text',
  object: 'objects',
  click: 'interactions',
  key: 'interactions',
  audio: 'audio',
};

/** Which tools this editor offers, from the project and the features it runs with. */
export interface ToolAvailability {
  readonly cameraLayers: boolean;
  readonly frameStyle: boolean;
  readonly sop: boolean;
  readonly enhance: boolean;
  readonly ownerSettings: boolean;
}

export function tool_offered(tool: ToolId, availability: ToolAvailability): boolean {
  if (tool === 'style') return availability.frameStyle;
  if (tool === 'sop') return availability.sop;
  if (tool === 'enhance') return availability.enhance;
  if (tool === 'settings') return availability.ownerSettings;
  return true;
}

/** A tool that shows in the rail but cannot be opened. */
export function tool_disabled(tool: ToolId, availability: ToolAvailability): boolean {
  return tool === 'camera' && !availability.cameraLayers;
}
