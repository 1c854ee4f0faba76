'use strict';
// What the docs say about the contract, checked both ways: each claim's
// text as the contract has it now must be in its file, and every version of
// the claim in that file must be that text, so that a version left behind
// after the contract changed (or after the words were mended in one place
// only) fails too.

// A figure of a claim: its text now, and a pattern of any version of it.
function figure(text, any) {
  return {text: String(text), any};
}

// A number as the docs write it: digits with or without thousands commas.
function number(value, text = String(value)) {
  return figure(text, String.raw`\d[\d,]*`);
}

const kCountWords = ['no', 'one', 'two', 'three', 'four', 'five', 'six',
                     'seven', 'eight', 'nine', 'ten'];

// `A`, `B` and `C`.
function codeList(names) {
  const quoted = names.map((name) => `\`${name}\``);
  const text = quoted.length > 1 ?
      `${quoted.slice(0, -1).join(', ')} and ${quoted[quoted.length - 1]}` :
      quoted.join('');
  return figure(text, '`[^`]*`(?:(?:, | and )`[^`]*`)*');
}

// "one function", "two functions": any count, either form.
function counted(count, noun) {
  const word = kCountWords[count] || String(count);
  return figure(`${word} ${noun}${count === 1 ? '' : 's'}`,
                String.raw`(?:\w+) ${noun}s?`);
}

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// claim('docs/x.md')`up to ${number(100)} levels`: the text between the
// figures stays as it is, a figure may be any version of itself; a plain
// value between them is text that stays too.
function claim(file) {
  return (strings, ...figures) => {
    let text = strings[0];
    let pattern = escape(strings[0]);
    figures.forEach((part, i) => {
      if (typeof part === 'object') {
        text += part.text;
        pattern += `(?:${part.any})`;
      } else {
        text += String(part);
        pattern += escape(String(part));
      }
      text += strings[i + 1];
      pattern += escape(strings[i + 1]);
    });
    return {file, text, pattern: new RegExp(pattern, 'g')};
  };
}

// Line breaks and indentation of the source do not matter.
const normalize = (text) => text.replace(/\s+/g, ' ');

// What is wrong with |claims| in the texts that |read(file)| gives: an
// empty list when every claim holds.
function claimProblems(claims, read) {
  const problems = [];
  for (const {file, text, pattern} of claims) {
    const doc = normalize(read(file));
    if (!doc.includes(text))
      problems.push(`${file} does not say "${text}"`);
    for (const [found] of doc.matchAll(pattern)) {
      if (found !== text)
        problems.push(`${file} says "${found}", which no longer holds: ` +
                      `"${text}"`);
    }
  }
  return problems;
}

module.exports = {claim, claimProblems, codeList, counted, number};
