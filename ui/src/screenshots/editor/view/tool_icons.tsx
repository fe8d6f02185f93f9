import {
  ArrowUpRight,
  Circle,
  Droplets,
  Focus,
  Grid3x3,
  Highlighter,
  ListOrdered,
  type LucideIcon,
  Minus,
  MousePointer2,
  PenLine,
  Square,
  Strikethrough,
  Type,
} from 'lucide-react';
import type { ToolId } from './editor_tools';

export const TOOL_ICONS: Readonly<Record<ToolId, LucideIcon>> = {
  select: MousePointer2,
  rect: Square,
  ellipse: Circle,
  line: Minus,
  arrow: ArrowUpRight,
  pen: PenLine,
  text: Type,
  strike: Strikethrough,
  highlight: Highlighter,
  pixelate: Grid3x3,
  blur: Droplets,
  spotlight: Focus,
  step: ListOrdered,
};
